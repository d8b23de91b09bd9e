#pragma once
// The status bar's panels and the progress bar, as the listing intake and the
// batch show their progress on them.
#include <string>

namespace sg::listing {

class ProgressView {
public:
    virtual ~ProgressView() = default;

    virtual void SetStatusText(int panel, const std::string& text) = 0;  // panels 1..3
    virtual void SetProgressRange(double minimum, double maximum) = 0;   // ProgressBar1
    virtual void SetProgressValue(double value) = 0;
    // The text on the progress bar ("3 of 10 — about 2 min left").
    virtual void SetProgressText(const std::string& text) { (void)text; }
};

} // namespace sg::listing
