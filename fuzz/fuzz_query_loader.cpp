// libFuzzer entry point; the harness is shared with the replay test.
#include "harness_query_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return sg::fuzz::RunQueryLoader(data, size);
}
