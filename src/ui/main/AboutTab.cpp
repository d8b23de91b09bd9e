/*
 * Fills the form with the program picture and passes a click on the version label on as
 * versionClicked; SetVersionText supplies the label's text.
 */
#include "ui/main/AboutTab.h"

#include "qtshared/ProgramIcon.h"
#include "ui_AboutTab.h"

namespace sg::ui {

AboutTab::AboutTab(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::AboutTab>()) {
    ui_->setupUi(this);
    ui_->Image1->setPixmap(qtshared::ProgramPicture(100));
    connect(ui_->lblVersion, &ClickableLabel::clicked, this, &AboutTab::versionClicked);
}

AboutTab::~AboutTab() = default;

void AboutTab::SetVersionText(const QString& text) { ui_->lblVersion->setText(text); }

} // namespace sg::ui
