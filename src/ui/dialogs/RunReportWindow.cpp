#include "ui/dialogs/RunReportWindow.h"

#include <QColor>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "ui/widgets/CloseOnEscape.h"
#include "qtshared/ProgramIcon.h"

namespace sg::ui {

std::string LocalTimeText(const std::string& isoTime) {
    const QDateTime time = QDateTime::fromString(QString::fromStdString(isoTime), Qt::ISODate);
    if (!time.isValid()) return isoTime;
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat).toStdString();
}

std::string RunSummaryText(const sg::RunLedger& ledger) {
    const sg::OutcomeCounts counts = ledger.Counts();
    return "Items " + std::to_string(ledger.from) + " to " + std::to_string(ledger.to) + ", " +
           sg::EndingWord(ledger.endedBy) + " " + LocalTimeText(ledger.ended) + "\nfetched " + std::to_string(counts.fetched) +
           ", present " + std::to_string(counts.present) + ", failed " + std::to_string(counts.failed) +
           ", refused " + std::to_string(counts.refused) + ", missing outside the range " +
           std::to_string(ledger.missingOutsideRange.size());
}

RunReportWindow::RunReportWindow(std::function<void()> fetchMissing, QWidget* parent)
    : QWidget(parent, Qt::Window), fetchMissing_(std::move(fetchMissing)) {
    setObjectName("frmRunReport");
    setWindowTitle("Run report");
    setWindowIcon(ProgramIcon());
    CloseOnEscape(this);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName("lblSummary");
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    tblItems = new QTableWidget(0, 4, this);
    tblItems->setObjectName("tblItems");
    tblItems->setHorizontalHeaderLabels({"Index", "Image", "Outcome", "Reason"});
    tblItems->verticalHeader()->hide();
    tblItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblItems->setWordWrap(false);
    // A long reason keeps its end in view, where the cause stands ("answered HTTP 404").
    tblItems->setTextElideMode(Qt::ElideMiddle);
    tblItems->horizontalHeader()->setStretchLastSection(true);

    cmdFetchMissing = new QPushButton("Fetch missing", this);
    cmdFetchMissing->setObjectName("cmdFetchMissing");
    cmdFetchMissing->setToolTip("Run a batch over exactly the items whose image is absent or empty");
    connect(cmdFetchMissing, &QPushButton::clicked, this, [this] {
        if (fetchMissing_) fetchMissing_();
    });

    cmdScenes = new QPushButton("Scenes", this);
    cmdScenes->setObjectName("cmdScenes");
    cmdScenes->setToolTip("Look through the folder's scenes as thumbnails");
    connect(cmdScenes, &QPushButton::clicked, this, &RunReportWindow::scenesRequested);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(tblItems, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdScenes);
    buttons->addWidget(cmdFetchMissing);
    layout->addLayout(buttons);
    // Room for a screenful of rows, within the screen.
    QSize size(720, 560);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

void RunReportWindow::ShowReport(const std::optional<sg::RunLedger>& ledger, const std::string& note) {
    tblItems->setRowCount(0);
    if (!ledger) {
        lblSummary->setText(QString::fromStdString(note));
        return;
    }
    lblSummary->setText(QString::fromStdString(RunSummaryText(*ledger)));
    tblItems->setRowCount(static_cast<int>(ledger->items.size()));
    int row = 0;
    for (const sg::LedgerEntry& entry : ledger->items) {
        auto* index = new QTableWidgetItem;
        index->setData(Qt::DisplayRole, entry.index);
        tblItems->setItem(row, 0, index);
        tblItems->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(entry.image)));
        tblItems->setItem(row, 2, new QTableWidgetItem(sg::OutcomeWord(entry.outcome)));
        auto* reason = new QTableWidgetItem(QString::fromStdString(entry.reason));
        reason->setToolTip(reason->text());
        tblItems->setItem(row, 3, reason);
        // The rows that did not bring their image stand out.
        if (entry.outcome == sg::ItemOutcome::Failed || entry.outcome == sg::ItemOutcome::Refused) {
            for (int column = 0; column < 4; ++column) {
                tblItems->item(row, column)->setBackground(QColor(255, 222, 214));
                tblItems->item(row, column)->setForeground(QColor(120, 20, 0));
            }
        }
        ++row;
    }
    // The reason takes what is left of the width.
    for (int column = 0; column < 3; ++column) tblItems->resizeColumnToContents(column);
}

} // namespace sg::ui
