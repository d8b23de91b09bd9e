/*
 * Keeps what the listing procedures set in memory and answers their message boxes at once.
 */
#include "review/QuietListingWindow.h"

#include "listing/DataCentreTable.h"

namespace sg::review {

std::string QuietListingWindow::Text(sg::TextBox box) {
    auto it = texts_.find(box);
    return it == texts_.end() ? std::string() : it->second;
}

void QuietListingWindow::SetText(sg::TextBox box, const std::string& text) { texts_[box] = text; }

std::string QuietListingWindow::ServerText() {
    // Before the first SelectServer call server_ is -1, which gives an empty text.
    return server_ >= 0 && server_ <= sg::kUndeterminedPosition ? sg::ServerName(server_) : "";
}

sg::MsgAnswer QuietListingWindow::Message(const std::string&, sg::MsgIcon, sg::MsgButtons buttons,
                                          sg::MsgAnswer defaultAnswer) {
    // An Ok-only box gives Ok, whatever default was passed.
    return buttons == sg::MsgButtons::Ok ? sg::MsgAnswer::Ok : defaultAnswer;
}

} // namespace sg::review
