/*
 * Each dialog call first records its arguments, then takes the front reply of its own queue, or a
 * fixed fallback when that queue is empty. A test fills the queues before running the code and
 * reads the records afterwards.
 */
#pragma once
// Dialogs answered from scripted replies, and an end of the program that only
// records its exit code.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/Dialogs.h"
#include "state/ProgramEnd.h"

namespace sg::test {

struct ShownMessage {
    std::string text;
    sg::MsgIcon icon;
    sg::MsgButtons buttons;
    sg::MsgAnswer defaultAnswer;
};

class FakeDialogs : public sg::Dialogs, public sg::ProgramEnd {
public:
    sg::MsgAnswer Message(const std::string& text, sg::MsgIcon icon, sg::MsgButtons buttons,
                          sg::MsgAnswer defaultAnswer) override {
        messages.push_back({text, icon, buttons, defaultAnswer});
        if (!answers.empty()) {
            auto a = answers.front();
            answers.pop_front();
            return a;
        }
        // Without a scripted answer, a box with only an Ok button gives Ok; others give the
        // default the caller named.
        return buttons == sg::MsgButtons::Ok ? sg::MsgAnswer::Ok : defaultAnswer;
    }
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startFolder) override {
        folderTitles.push_back(title);
        folderStarts.push_back(startFolder);
        // An empty queue gives the same result as a scripted nullopt, so an unexpected call shows
        // only in the recorded titles.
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
    // This returns to its caller, so code after the call still runs. The flag and code are set
    // before the callback, which can therefore read them.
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

    std::vector<ShownMessage> messages;
    std::deque<sg::MsgAnswer> answers;
    std::deque<std::optional<std::string>> folderReplies;
    std::vector<std::string> folderTitles, folderStarts;
    std::deque<std::optional<sg::ChosenFile>> openReplies;
    std::vector<std::string> openFilters;
    bool ended = false;
    // Stays -1 until EndProgram runs; check ended to tell that apart from a real exit code of -1.
    int endCode = -1;
    std::function<void()> onEndProgram;
};

} // namespace sg::test
