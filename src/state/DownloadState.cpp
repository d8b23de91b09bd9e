/*
 * Turns an item number counted from 1 into a checked list lookup.
 */
#include "state/DownloadState.h"

#include "state/StepError.h"

namespace sg {

const std::string& ListEntry(const std::vector<std::string>& list, int index, const char* what) {
    // The test below 1 comes first, so a negative index never reaches the unsigned cast.
    if (index < 1 || static_cast<std::size_t>(index) > list.size()) {
        throw StepError(std::string("There is no ") + what + " for item " + std::to_string(index) +
                        " (the listing has " + std::to_string(list.size()) + ")");
    }
    return list[static_cast<std::size_t>(index) - 1];
}

} // namespace sg
