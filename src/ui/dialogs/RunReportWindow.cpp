#include "ui/dialogs/RunReportWindow.h"

#include <QColor>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <utility>

#include "ui/widgets/CloseOnEscape.h"
#include "qtshared/ProgramIcon.h"
#include "ui_RunReportWindow.h"

namespace sg::ui {

std::string LocalTimeText(const std::string& isoTime) {
    const QDateTime time = QDateTime::fromString(QString::fromStdString(isoTime), Qt::ISODate);
    if (!time.isValid()) return isoTime;
    // The locale's order of day, month and time, with the year in four digits
    // (a short format gives two in many locales).
    const QLocale locale;
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QLatin1String("yyyy"))) dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QDateTime local = time.toLocalTime();
    return (locale.toString(local.date(), dateFormat) + ' ' + locale.toString(local.time(), QLocale::ShortFormat))
        .toStdString();
}

std::string RunSummaryText(const sg::download::RunLedger& ledger) {
    const sg::download::OutcomeCounts counts = ledger.Counts();
    // The counts line reads, for example, "fetched 30, present 8, failed 2, refused 0, missing
    // outside the range 5"; the last figure is the length of a separate list and no part of
    // Counts().
    return "Items " + std::to_string(ledger.from) + " to " + std::to_string(ledger.to) + ", " +
           sg::download::EndingWord(ledger.endedBy) + " " + LocalTimeText(ledger.ended) + "\nfetched " + std::to_string(counts.fetched) +
           ", present " + std::to_string(counts.present) + ", failed " + std::to_string(counts.failed) +
           ", refused " + std::to_string(counts.refused) + ", missing outside the range " +
           std::to_string(ledger.missingOutsideRange.size());
}

RunReportWindow::RunReportWindow(std::function<void()> fetchMissing, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::RunReportWindow>()), fetchMissing_(std::move(fetchMissing)) {
    // The table cuts a long reason in the middle: its end stays in view, where
    // the cause stands ("answered HTTP 404").
    ui_->setupUi(this);
    setWindowIcon(qtshared::ProgramIcon());
    CloseOnEscape(this);
    connect(ui_->cmdFetchMissing, &QPushButton::clicked, this, [this] {
        if (fetchMissing_) fetchMissing_();
    });
    connect(ui_->cmdScenes, &QPushButton::clicked, this, &RunReportWindow::scenesRequested);
    // Room for a screenful of rows, within the screen.
    QSize size(720, 560);
    // A screen with 800 by 600 available allows 720 by 540, so only the height shrinks. Without a
    // screen the full size stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

// Defined here, where the generated Ui class is complete; unique_ptr cannot delete it from the
// header's forward declaration.
RunReportWindow::~RunReportWindow() = default;

void RunReportWindow::ShowReport(const std::optional<sg::download::RunLedger>& ledger, const std::string& note) {
    // Drops the rows of an earlier report, so that a note never stands above stale items.
    ui_->tblItems->setRowCount(0);
    if (!ledger) {
        ui_->lblSummary->setText(QString::fromStdString(note));
        return;
    }
    ui_->lblSummary->setText(QString::fromStdString(RunSummaryText(*ledger)));
    // The rows must exist before setItem, which ignores a row beyond the count.
    ui_->tblItems->setRowCount(static_cast<int>(ledger->items.size()));
    int row = 0;
    for (const sg::download::LedgerEntry& entry : ledger->items) {
        auto* index = new QTableWidgetItem;
        // Stored as a value and not as text, so a sort on this column would put 9 before 10.
        index->setData(Qt::DisplayRole, entry.index);
        ui_->tblItems->setItem(row, 0, index);
        ui_->tblItems->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(entry.image)));
        ui_->tblItems->setItem(row, 2, new QTableWidgetItem(sg::download::OutcomeWord(entry.outcome)));
        auto* reason = new QTableWidgetItem(QString::fromStdString(entry.reason));
        reason->setToolTip(reason->text());
        ui_->tblItems->setItem(row, 3, reason);
        // The rows that did not bring their image stand out.
        if (entry.outcome == sg::download::ItemOutcome::Failed || entry.outcome == sg::download::ItemOutcome::Refused) {
            // item() returns null for a cell never filled, so the colouring has to come after all
            // four setItem calls.
            for (int column = 0; column < 4; ++column) {
                ui_->tblItems->item(row, column)->setBackground(QColor(255, 222, 214));
                ui_->tblItems->item(row, column)->setForeground(QColor(120, 20, 0));
            }
        }
        ++row;
    }
    // The reason takes what is left of the width.
    for (int column = 0; column < 3; ++column) ui_->tblItems->resizeColumnToContents(column);
}

} // namespace sg::ui
