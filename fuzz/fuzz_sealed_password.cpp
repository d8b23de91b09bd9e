// libFuzzer entry point; the harness is shared with the replay test.
#include "harness_sealed_password.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return sg::fuzz::RunSealedPassword(data, size);
}
