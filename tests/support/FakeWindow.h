#pragma once
// A main window that records what the procedures show and answers dialogs from
// scripted replies.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "state/DataCentres.h"
#include "state/MainWindowPort.h"
#include "state/StepError.h"

namespace sgtest {

struct ShownMessage {
    std::string text;
    sg::MsgIcon icon;
    sg::MsgButtons buttons;
    sg::MsgAnswer defaultAnswer;
};

class FakeWindow : public sg::MainWindowPort {
public:
    std::string Text(sg::TextBox box) override { return texts[box]; }
    void SetText(sg::TextBox box, const std::string& text) override { texts[box] = text; }

    std::string GatewayVerCaption() override { return gatewayVerCaption; }
    void SetGatewayVerCaption(const std::string& caption) override { gatewayVerCaption = caption; }
    void SetCountCaption(const std::string& caption) override { countCaption = caption; }
    void SetWarningVisible(bool visible) override {
        warningVisible = visible;
        warningHistory.push_back(visible);
    }

    void SelectServer(int index) override { serverIndex = index; }
    std::string ServerText() override {
        const auto centres = static_cast<int>(sg::kDataCentres.size());
        if (serverIndex == centres) return sg::kUndeterminedName;
        return serverIndex >= 0 && serverIndex < centres ? sg::kDataCentres[static_cast<std::size_t>(serverIndex)].name
                                                         : "";
    }

    void SetProgressRange(double minimum, double maximum) override {
        progressMin = minimum;
        progressMax = maximum;
    }
    void SetProgressValue(double value) override { progressValue = value; }
    void SetStatusText(int panel, const std::string& text) override {
        status[panel] = text;
        statusHistory[panel].push_back(text);
    }
    void ShowWait(const std::string& text, int secondsLeft) override {
        waitTexts.push_back(text);
        waitSecondsLeft.push_back(secondsLeft);
    }
    void SetProgressText(const std::string& text) override { progressTexts.push_back(text); }
    void BatchEnded() override {
        batchEndedAtMessage.push_back(messages.size());
        if (onBatchEnded) onBatchEnded();
    }
    bool PreviewTicked() override { return previewTicked; }
    void SelectTab(int index) override { tab = index; }

    sg::MsgAnswer Message(const std::string& text, sg::MsgIcon icon, sg::MsgButtons buttons,
                          sg::MsgAnswer defaultAnswer) override {
        messages.push_back({text, icon, buttons, defaultAnswer});
        if (!answers.empty()) {
            auto a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == sg::MsgButtons::Ok ? sg::MsgAnswer::Ok : defaultAnswer;
    }
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startFolder) override {
        folderTitles.push_back(title);
        folderStarts.push_back(startFolder);
        if (folderReplies.empty()) return std::nullopt;
        auto r = folderReplies.front();
        folderReplies.pop_front();
        return r;
    }
    std::optional<sg::ChosenFile> ChooseOpenFile(const std::string& filter) override {
        openFilters.push_back(filter);
        if (openReplies.empty()) return std::nullopt;
        auto r = openReplies.front();
        openReplies.pop_front();
        return r;
    }
    void EndProgram(int exitCode) override {
        ended = true;
        endCode = exitCode;
        if (onEndProgram) onEndProgram();
    }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> out;
        for (const auto& m : messages) out.push_back(m.text);
        return out;
    }

    std::map<sg::TextBox, std::string> texts;
    std::string gatewayVerCaption = "EOS Gateway Ver: ";
    std::string countCaption = "0 of 0";
    bool warningVisible = false;
    std::vector<bool> warningHistory;
    int serverIndex = 8;
    double progressMin = 0, progressMax = 100, progressValue = 0;
    std::map<int, std::string> status;
    std::map<int, std::vector<std::string>> statusHistory;
    std::vector<std::string> waitTexts;  // what the waits showed in panel 2, in order
    std::vector<int> waitSecondsLeft;
    std::vector<std::string> progressTexts;
    // The number of messages shown before each BatchEnded().
    std::vector<std::size_t> batchEndedAtMessage;
    std::function<void()> onBatchEnded;
    bool previewTicked = false;
    int tab = 1;
    std::vector<ShownMessage> messages;
    std::deque<sg::MsgAnswer> answers;
    std::deque<std::optional<std::string>> folderReplies;
    std::vector<std::string> folderTitles, folderStarts;
    std::deque<std::optional<sg::ChosenFile>> openReplies;
    std::vector<std::string> openFilters;
    bool ended = false;
    int endCode = -1;
    std::function<void()> onEndProgram;
};

} // namespace sgtest
