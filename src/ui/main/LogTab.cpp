/*
 * Builds the form's widgets and connects none of them to code.
 */
#include "ui/main/LogTab.h"

#include "ui_LogTab.h"

namespace sg::ui {

LogTab::LogTab(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::LogTab>()) { ui_->setupUi(this); }

LogTab::~LogTab() = default;

} // namespace sg::ui
