/*
 * Fills the About tab with the program's picture and the help text, and passes a click on the
 * version label on as the tab's own signal, leaving the reaction and the version text to its
 * owner.
 */
#include "ui/main/AboutTab.h"

#include "qtshared/ProgramIcon.h"
#include "ui_AboutTab.h"

namespace sg::ui {

// The literals join into one string, so a line that runs on needs its trailing space; "\n" alone
// starts a new paragraph. Button and menu names quoted here must be kept in step with the windows
// by hand.
const char* const kHelpText =
    "\"...\" chooses the working folder: the one where you saved the gateway's result page as "
    "\"EOS Data Gateway Listing.htm\", or one with the items of a STAC search. Its listing is read in at once.\n"
    "Begin fetches the browse images of the range From to To into that folder (empty boxes: from the "
    "resume point to the end of the listing) and skips the images already there.\n"
    "While a run goes, Begin reads Stop: the run ends after its current image and the program stays open. "
    "The folder remembers where it stopped: the next choice of the folder fills in From, and Begin goes on "
    "from there. Run report names what is missing; Fetch missing fetches exactly those.\n"
    "Today's archives: Open server > Search a STAC archive… searches a STAC API by box and dates and takes "
    "the result in as \"...\" would.\n"
    "Logins per data centre: Properties > Set login and password. Cancel or Esc ends the program.";

AboutTab::AboutTab(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::AboutTab>()) {
    ui_->setupUi(this);
    ui_->Image1->setPixmap(qtshared::ProgramPicture(100));
    connect(ui_->lblVersion, &ClickableLabel::clicked, this, &AboutTab::versionClicked);
    // It scrolls: the whole guidance in the small frame, the frame's own background behind it.
    ui_->txtHelp->viewport()->setAutoFillBackground(false);
    ui_->txtHelp->setPlainText(kHelpText);
}

// Defined here, where the generated Ui class is complete.
AboutTab::~AboutTab() = default;

void AboutTab::SetVersionText(const QString& text) { ui_->lblVersion->setText(text); }

} // namespace sg::ui
