#pragma once
// The progress bar's text: where the run is, how many of its items failed so
// far and, from the mean time of the items fetched so far, about how long the
// rest of its range will take.
#include <cstdint>
#include <string>

namespace sg::download {
class TimeLeft {
public:
    // An item that went through the browser and the fetch took `milliseconds`.
    void AddFetched(std::int64_t milliseconds);

    // "7 of 10 — 2 failed — about 1 min left" at item `position` of a range
    // ending at `last`, with `itemsLeft` items still to go (the one under way
    // included until it is done) and `failed` items failed so far. The
    // failures only when there are any; the time left only once an item was
    // fetched and while items are left: in seconds (begun tens) below a
    // minute, else in begun minutes.
    std::string Text(int position, int last, int itemsLeft, int failed = 0) const;

private:
    std::int64_t fetchedMs_ = 0;
    int fetched_ = 0;
};

} // namespace sg::download
