// libFuzzer entry point; the harness is shared with the replay test.
#include "harness_document_title.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return sg::fuzz::RunDocumentTitle(data, size);
}
