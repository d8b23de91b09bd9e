#include "ui/dialogs/ServersInfoWindow.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <array>
#include <cstddef>

#include "state/DataCentres.h"
#include "ui/widgets/AddressLabel.h"
#include "ui/widgets/CloseOnEscape.h"
#include "ui/dialogs/WelcomeLauncher.h"
#include "ui/dialogs/WindowDialogs.h"

namespace sg::ui {

namespace {

// The table in twips, as the form was drawn; 15 twips make a pixel at 96 dpi.
constexpr int kColumns[] = {0, 840, 2160, 4680, 6840};
constexpr int kHeadTwips = 240;    // the column heads, above the first line
constexpr int kMarginTwips = 120;  // below the last line
// The division drops remainders, but every measure used here is a multiple of 15, such as 840 / 15
// = 56.
constexpr int Px(int twips) { return twips / 15; }

// The rows: the centres of state/DataCentres.h with a Servers Info row, in the
// table's order. Each opens the centre's welcome page by its address label,
// named "lbl" and the centre's name.
constexpr std::size_t kRowCount = [] {
    std::size_t n = 0;
    for (const sg::DataCentre& centre : sg::kDataCentres) n += centre.infoLocation ? 1 : 0;
    return n;
}();
constexpr std::array<const sg::DataCentre*, kRowCount> kTable = [] {
    std::array<const sg::DataCentre*, kRowCount> rows{};
    std::size_t n = 0;
    for (const sg::DataCentre& centre : sg::kDataCentres) {
        if (centre.infoLocation) rows[n++] = &centre;
    }
    return rows;
}();
// The horizontal lines: above the first row and below each.
constexpr std::array<int, kRowCount + 1> kRows = [] {
    std::array<int, kRowCount + 1> lines{};
    lines[0] = kHeadTwips;
    for (std::size_t r = 0; r < kRowCount; ++r) lines[r + 1] = lines[r] + kTable[r]->infoRowTwips;
    return lines;
}();

constexpr const char* kHeads[] = {"ABBREV", "Location", "Description", "URL"};

// Written by the constructor and read back by eventFilter; both must use the same key.
constexpr const char* kCentreProperty = "centre";

// The inside of a cell, between its lines.
QRect Cell(int column, int top, int bottom) {
    // Column 1 between the lines at 56 and 144 starts at 59 and is 142 - 59 = 83 wide, which keeps
    // the text clear of both lines.
    const int left = Px(kColumns[column]) + 3;
    const int right = Px(kColumns[column + 1]) - 2;
    return QRect(left, top + 1, right - left, bottom - top - 1);
}

QLabel* MakeText(QWidget* parent, const QString& text, QRect where) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

ServersInfoWindow::ServersInfoWindow(WelcomeLauncher& launcher, QWidget* parent, WindowDialogs* dialogs)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      launcher_(launcher), dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmServersInfo"));
    setWindowTitle(QStringLiteral("Servers Info"));
    CloseOnEscape(this);
    setFixedSize(Px(6975), Px(kRows.back() + kMarginTwips));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    setFont(font);

    QFont bold = font;
    bold.setBold(true);
    for (int c = 0; c < 4; ++c) {
        QLabel* head = MakeText(this, QString::fromLatin1(kHeads[c]), Cell(c, 0, Px(kRows[0])));
        head->setFont(bold);
        QPalette red = head->palette();
        red.setColor(QPalette::WindowText, QColor(255, 0, 0));
        head->setPalette(red);
    }

    QFont link = font;
    link.setUnderline(true);
    const sg::HostsConfig& hosts = launcher_.Hosts();
    for (std::size_t r = 0; r < kRowCount; ++r) {
        const sg::DataCentre& centre = *kTable[r];
        const char* const abbrev = centre.name;
        const int top = Px(kRows[r]);
        const int bottom = Px(kRows[r + 1]);
        MakeText(this, QString::fromLatin1(abbrev), Cell(0, top, bottom))->setFont(bold);
        MakeText(this, QString::fromLatin1(centre.infoLocation), Cell(1, top, bottom));
        MakeText(this, QString::fromUtf8(centre.infoDescription), Cell(2, top, bottom));

        auto* address = new AddressLabel(QString::fromStdString(hosts.Welcome(abbrev)), this);
        address->setGeometry(Cell(3, top, bottom));
        address->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        address->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(abbrev));
        address->setToolTip(QString::fromStdString(WelcomeLauncher::WelcomeAddress(hosts, abbrev)));
        address->setFont(link);
        QPalette blue = address->palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        address->setPalette(blue);
        address->setCursor(Qt::PointingHandCursor);
        address->setProperty(kCentreProperty, QString::fromLatin1(abbrev));
        address->installEventFilter(this);
    }
}

void ServersInfoWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int x : kColumns) painter.drawLine(Px(x), Px(kRows.front()), Px(x), Px(kRows.back()));
    for (int y : kRows) painter.drawLine(Px(kColumns[0]), Px(y), Px(kColumns[4]), Px(y));
}

bool ServersInfoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* label = qobject_cast<QLabel*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must fall inside the label, so dragging off it before letting go cancels the
        // click, as on a button.
        if (label && mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            const QString centre = label->property(kCentreProperty).toString();
            if (!centre.isEmpty()) {
                WelcomeLauncher::Report tell;
                if (dialogs_) {
                    // Notice is used because it need not wait for an answer, which would hold up
                    // this event filter.
                    tell = [this](const std::string& text) {
                        dialogs_->Notice(this, text, sg::MsgIcon::Warning);
                    };
                }
                launcher_.OpenCentre(centre.toStdString(), tell);
                // Consumes the release, so the label itself does not see it; other events take the
                // normal way below.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sg::ui
