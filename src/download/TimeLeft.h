#pragma once
// The progress bar's text: how far the run is and, from the mean time of the
// items fetched so far, about how long the rest of its range will take.
#include <cstdint>
#include <string>

namespace sg {

class TimeLeft {
public:
    // An item that went through the browser and the fetch took `milliseconds`.
    void AddFetched(std::int64_t milliseconds);

    // "7 of 10 — about 1 min left" after item `done` of a range ending at
    // `last` with `itemsLeft` items still to go; just "7 of 10" before any
    // item was fetched and when none is left.
    std::string Text(int done, int last, int itemsLeft) const;

private:
    std::int64_t fetchedMs_ = 0;
    int fetched_ = 0;
};

} // namespace sg
