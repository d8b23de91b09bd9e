#include "cli/ConsoleWindow.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/TerminalText.h"
#include "listing/DataCentreTable.h"

namespace sg::cli {

ConsoleWindow::ConsoleWindow(std::ostream& err, std::optional<std::string> chosenFolder)
    : err_(err), chosenFolder_(std::move(chosenFolder)) {
    texts_[sg::listing::ListingBox::WorkFolder] = "Working Dir";
}

void ConsoleWindow::Line(const std::string& text) {
    // A text of several lines (a message naming several items) keeps its
    // lines, the later ones indented under the first; empty lines are dropped.
    std::string lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start || lines.empty()) {
            if (!lines.empty()) lines += "\n  ";
            // Text from outside never reaches the terminal as control characters.
            lines += TerminalText(std::string_view(text).substr(start, end - start));
        }
        start = end + 1;
    }
    err_ << lines << '\n';
    err_.flush();
}

std::string ConsoleWindow::Text(sg::listing::ListingBox box) {
    auto it = texts_.find(box);
    return it == texts_.end() ? std::string() : it->second;
}

void ConsoleWindow::SetText(sg::listing::ListingBox box, const std::string& text) { texts_[box] = text; }

void ConsoleWindow::SetCountCaption(const std::string& caption) {
    countCaption_ = caption;
    if (echoCountCaption_) Progress(caption);
}

void ConsoleWindow::Progress(const std::string& text) {
    // The batch polls the browser back to back and shows its progress text on
    // every pass: a line is written only when the text changes.
    if (text == lastProgress_) return;
    lastProgress_ = text;
    Line(text);
}

std::string ConsoleWindow::ServerText() { return sg::listing::ServerName(serverIndex_); }

void ConsoleWindow::SetProgressRange(double minimum, double maximum) {
    progressMin_ = minimum;
    progressMax_ = maximum;
}

void ConsoleWindow::SetStatusText(int panel, const std::string& text) {
    // An emptied panel tells nothing: no empty line.
    if (panel == 2 && !text.empty()) Progress(catalogue_.BatchText(text));
}

void ConsoleWindow::ShowWait(const std::string& text, int secondsLeft) {
    // Every wait is a line, also the same wait once more right after the last
    // (a server still not reachable after 15 s): its countdown is not.
    if (!waiting_ && secondsLeft > 0) {
        lastProgress_ = catalogue_.BatchText(text);
        Line(lastProgress_);
    }
    waiting_ = secondsLeft > 0;
}

sg::MsgAnswer ConsoleWindow::Message(const std::string& text, sg::MsgIcon, sg::MsgButtons buttons,
                                     sg::MsgAnswer defaultAnswer) {
    Line(catalogue_.BatchText(text));
    return buttons == sg::MsgButtons::Ok ? sg::MsgAnswer::Ok : defaultAnswer;
}

std::optional<std::string> ConsoleWindow::ChooseFolder(const std::string&, const std::string&) {
    return chosenFolder_;
}

std::optional<sg::ChosenFile> ConsoleWindow::ChooseOpenFile(const std::string&) { return std::nullopt; }

void ConsoleWindow::EndProgram(int exitCode) {
    err_.flush();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::exit(exitCode);
}

} // namespace sg::cli
