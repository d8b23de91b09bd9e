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

QLineEdit* QueryTab::Box(sg::TextBox box) const {
    switch (box) {
    case sg::TextBox::QueryFolder: return ui_->txtQueryFolder;
    case sg::TextBox::QueryName: return ui_->txtQueryName;
    case sg::TextBox::YearStart: return ui_->txtYearStart;
    case sg::TextBox::MonthStart: return ui_->txtMonthStart;
    case sg::TextBox::DayStart: return ui_->txtDayStart;
    case sg::TextBox::YearStop: return ui_->txtYearStop;
    case sg::TextBox::MonthStop: return ui_->txtMonthStop;
    case sg::TextBox::DayStop: return ui_->txtDayStop;
    case sg::TextBox::NLat: return ui_->txtNLat;
    case sg::TextBox::SLat: return ui_->txtSLat;
    case sg::TextBox::WLon: return ui_->txtWLon;
    case sg::TextBox::ELon: return ui_->txtELon;
    default: return nullptr;
    }
}

} // namespace sg::ui
