#pragma once
// What a batch run shows of itself beyond the listing's controls and the
// progress: that it runs, its waits for the gateway, the warning mark, and
// whether a preview is wanted.
#include <string>

namespace sg::download {

class RunView {
public:
    virtual ~RunView() = default;

    // The batch has its working folder and runs from here on (after the
    // folder check): the window shows its controls as during a run.
    virtual void BatchStarted() {}
    // The batch is over and its report written; only its closing message (if
    // any) follows. The window shows its controls as between runs from here on.
    virtual void BatchEnded() {}
    // During a wait for the gateway: what it waits for and how long, in panel 2
    // and as the warning mark's tooltip. Told at each whole second left, last
    // with 0 when the wait is over.
    virtual void ShowWait(const std::string& text, int secondsLeft) = 0;
    virtual void SetWarningVisible(bool visible) = 0;  // lblWarning
    virtual bool PreviewTicked() = 0;                  // chkShow
};

} // namespace sg::download
