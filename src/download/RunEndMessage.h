#pragma once
#include <string>

#include "download/RunLedger.h"

namespace sg {

// The message at the end of a run that went through its range: the known text
// when every image of the range is present, otherwise how many images could
// not be fetched and the first few of them with their reasons.
std::string RunEndMessage(const RunLedger& ledger);

} // namespace sg
