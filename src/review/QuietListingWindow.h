#pragma once
// A main window for reading a listing without one: it keeps the texts the
// listing procedures set, answers every message box with its default, and
// never ends the program (the procedure that asks for it throws after it).
#include <map>
#include <string>

#include "state/MainWindowPort.h"

namespace sg::review {

class QuietListingWindow : public sg::MainWindowPort {
public:
    std::string Text(sg::TextBox box) override;
    void SetText(sg::TextBox box, const std::string& text) override;
    std::string GatewayVerCaption() override { return gatewayVerCaption_; }
    void SetGatewayVerCaption(const std::string& caption) override { gatewayVerCaption_ = caption; }
    void SetCountCaption(const std::string&) override {}
    void SetWarningVisible(bool) override {}
    void SelectServer(int index) override { server_ = index; }
    std::string ServerText() override;
    void SetProgressRange(double, double) override {}
    void SetProgressValue(double) override {}
    void SetStatusText(int, const std::string&) override {}
    bool PreviewTicked() override { return false; }
    void SelectTab(int) override {}
    sg::MsgAnswer Message(const std::string& text, sg::MsgIcon icon, sg::MsgButtons buttons,
                          sg::MsgAnswer defaultAnswer) override;
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<sg::ChosenFile> ChooseOpenFile(const std::string&) override { return std::nullopt; }
    void EndProgram(int) override {}

private:
    std::map<sg::TextBox, std::string> texts_;
    std::string gatewayVerCaption_;
    int server_ = -1;
};

} // namespace sg::review
