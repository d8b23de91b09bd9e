/*
 * Keeps the sum and the count of fetch times and builds the progress text from their mean.
 */
#include "download/TimeLeft.h"

namespace sg::download {
void TimeLeft::AddFetched(std::int64_t milliseconds) {
    fetchedMs_ += milliseconds > 0 ? milliseconds : 0;
    ++fetched_;
}

std::string TimeLeft::Text(int position, int last, int itemsLeft, int failed) const {
    std::string text = std::to_string(position) + " of " + std::to_string(last);
    if (failed > 0) text += " — " + std::to_string(failed) + " failed";
    if (fetched_ == 0 || itemsLeft <= 0) return text;
    // Multiplying before dividing keeps the fraction of the mean: 3 items left after 2 fetches of
    // 25000 ms in all give 37500 ms, shown as 40 s.
    const std::int64_t leftMs = static_cast<std::int64_t>(itemsLeft) * fetchedMs_ / fetched_;
    if (leftMs < 60000) {
        const std::int64_t tens = leftMs <= 0 ? 1 : (leftMs + 9999) / 10000;  // begun tens of seconds
        return text + " — about " + std::to_string(tens * 10) + " s left";
    }
    const std::int64_t minutes = (leftMs + 59999) / 60000;  // begun minutes
    return text + " — about " + std::to_string(minutes) + " min left";
}

} // namespace sg::download
