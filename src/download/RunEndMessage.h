#pragma once
#include <string>

#include "download/RunLedger.h"

namespace sg::download {
// The message at the end of a run that went through its range: the known text
// when every image of the range is present, otherwise how many images could
// not be fetched and the first few of them with their reasons; after either,
// how many images of the listing outside the range are missing. A range that
// held no item of the listing says so, and how many images of the listing are
// missing, instead.
std::string RunEndMessage(const RunLedger& ledger);

} // namespace sg::download
