#pragma once
// The main window as a batch run uses it: FakeWindow, and what the run shows
// of itself (its end, its waits, the warning mark), with a scripted preview box.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "download/RunView.h"
#include "support/FakeWindow.h"

namespace sg::test {

class FakeBatchWindow : public FakeWindow, public sg::download::RunView {
public:
    void BatchEnded() override {
        batchEndedAtMessage.push_back(messages.size());
        if (onBatchEnded) onBatchEnded();
    }
    void ShowWait(const std::string& text, int secondsLeft) override {
        waitTexts.push_back(text);
        waitSecondsLeft.push_back(secondsLeft);
    }
    void SetWarningVisible(bool visible) override {
        warningVisible = visible;
        warningHistory.push_back(visible);
    }
    bool PreviewTicked() override { return previewTicked; }

    // The number of messages shown before each BatchEnded().
    std::vector<std::size_t> batchEndedAtMessage;
    std::function<void()> onBatchEnded;
    std::vector<std::string> waitTexts;  // what the waits showed in panel 2, in order
    std::vector<int> waitSecondsLeft;
    bool warningVisible = false;
    std::vector<bool> warningHistory;
    bool previewTicked = false;
};

} // namespace sg::test
