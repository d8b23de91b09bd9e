#include "download/TimeLeft.h"

namespace sg {

void TimeLeft::AddFetched(std::int64_t milliseconds) {
    fetchedMs_ += milliseconds > 0 ? milliseconds : 0;
    ++fetched_;
}

std::string TimeLeft::Text(int done, int last, int itemsLeft) const {
    std::string text = std::to_string(done) + " of " + std::to_string(last);
    if (fetched_ == 0 || itemsLeft <= 0) return text;
    const std::int64_t leftMs = static_cast<std::int64_t>(itemsLeft) * fetchedMs_ / fetched_;
    const std::int64_t minutes = leftMs <= 0 ? 1 : (leftMs + 59999) / 60000;  // begun minutes
    return text + " — about " + std::to_string(minutes) + " min left";
}

} // namespace sg
