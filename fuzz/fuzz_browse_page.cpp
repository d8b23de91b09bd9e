// libFuzzer entry point; the harness is shared with the replay test.
#include "harness_browse_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return sg::fuzz::RunBrowsePage(data, size);
}
