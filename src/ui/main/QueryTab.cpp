/*
 * Passes the three button clicks of the query form on as signals and maps each QueryBox value to
 * its text box. The query code can thus name a box without knowing the form's widgets.
 */
#include "ui/main/QueryTab.h"

#include "ui_QueryTab.h"

namespace sg::ui {

QueryTab::QueryTab(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::QueryTab>()) {
    ui_->setupUi(this);
    connect(ui_->cmdBrowseQuery, &QPushButton::clicked, this, &QueryTab::browseQueryClicked);
    connect(ui_->cmdQuery, &QPushButton::clicked, this, &QueryTab::queryClicked);
    connect(ui_->cmdLoadQuery, &QPushButton::clicked, this, &QueryTab::loadQueryClicked);
}

QueryTab::~QueryTab() = default;

QLineEdit* QueryTab::Box(sg::query::QueryBox box) const {
    using sg::query::QueryBox;
    switch (box) {
    case QueryBox::QueryFolder: return ui_->txtQueryFolder;
    case QueryBox::QueryName: return ui_->txtQueryName;
    case QueryBox::YearStart: return ui_->txtYearStart;
    case QueryBox::MonthStart: return ui_->txtMonthStart;
    case QueryBox::DayStart: return ui_->txtDayStart;
    case QueryBox::YearStop: return ui_->txtYearStop;
    case QueryBox::MonthStop: return ui_->txtMonthStop;
    case QueryBox::DayStop: return ui_->txtDayStop;
    case QueryBox::NLat: return ui_->txtNLat;
    case QueryBox::SLat: return ui_->txtSLat;
    case QueryBox::WLon: return ui_->txtWLon;
    case QueryBox::ELon: return ui_->txtELon;
    case QueryBox::WorkFolder: return nullptr;
    }
    // Reached by a value that no case handles. With no default label, the compiler can warn when a
    // new enumerator is left out.
    return nullptr;
}

} // namespace sg::ui
