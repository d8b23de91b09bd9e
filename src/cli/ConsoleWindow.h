#pragma once
// The main window of scenegrab-batch: the boxes are kept in memory, message
// boxes and the texts of status panel 2 become lines on standard error (a
// progress text repeated without change is written once; the later lines of a
// text of several are indented under its first), in the user's language.
#include <QLocale>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "download/RunView.h"
#include "listing/ListingView.h"
#include "listing/ProgressView.h"
#include "state/Dialogs.h"
#include "state/ProgramEnd.h"
#include "qtshared/TextCatalogue.h"

namespace sg::cli {

class ConsoleWindow : public sg::listing::ListingView,
                      public sg::listing::ProgressView,
                      public sg::download::RunView,
                      public sg::Dialogs,
                      public sg::ProgramEnd {
public:
    // `chosenFolder`: what the folder chooser reports (the folder of the command line).
    explicit ConsoleWindow(std::ostream& err, std::optional<std::string> chosenFolder = std::nullopt);

    // Also report the range caption CountTxt on standard error (the batch run).
    void SetEchoCountCaption(bool echo) { echoCountCaption_ = echo; }

    std::string Text(sg::listing::ListingBox box) override;
    void SetText(sg::listing::ListingBox box, const std::string& text) override;
    void SelectServer(int index) override { serverIndex_ = index; }
    std::string ServerText() override;
    std::string GatewayVerCaption() override { return gatewayVerCaption_; }
    void SetGatewayVerCaption(const std::string& caption) override { gatewayVerCaption_ = caption; }
    void SetCountCaption(const std::string& caption) override;
    std::string CountCaption() const { return countCaption_; }

    void SetStatusText(int panel, const std::string& text) override;
    void SetProgressRange(double minimum, double maximum) override;
    void SetProgressValue(double value) override { progressValue_ = value; }
    void SetProgressText(const std::string& text) override { Progress(text); }

    // A wait is one line, its first text ("... in 15 s"); the countdown is not repeated.
    void ShowWait(const std::string& text, int secondsLeft) override;
    void SetWarningVisible(bool) override {}
    bool PreviewTicked() override { return false; }

    sg::MsgAnswer Message(const std::string& text, sg::MsgIcon icon, sg::MsgButtons buttons,
                          sg::MsgAnswer defaultAnswer) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startFolder) override;
    std::optional<sg::ChosenFile> ChooseOpenFile(const std::string& filter) override;
    void EndProgram(int exitCode) override;

private:
    void Line(const std::string& text);
    void Progress(const std::string& text);

    std::ostream& err_;
    std::optional<std::string> chosenFolder_;
    std::map<sg::listing::ListingBox, std::string> texts_;
    std::string gatewayVerCaption_ = "EOS Gateway Ver: ";
    std::string countCaption_;
    bool echoCountCaption_ = false;
    std::string lastProgress_;
    bool waiting_ = false;  // a wait's first line was written
    int serverIndex_ = 8;
    double progressMin_ = 0, progressMax_ = 0, progressValue_ = 0;
    sg::qtshared::TextCatalogue catalogue_{QLocale::system()};
};

} // namespace sg::cli
