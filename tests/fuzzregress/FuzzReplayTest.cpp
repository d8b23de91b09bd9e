// Every seed and every saved crashing input of the fuzz targets, replayed
// through the targets' own harnesses. A broken invariant throws here (the
// fuzzer aborts instead) and names the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "harness_browse_page.h"
#include "harness_document_title.h"
#include "harness_jpeg_check.h"
#include "harness_listing_pipeline.h"
#include "harness_query_loader.h"
#include "harness_sealed_password.h"

namespace {

namespace fs = std::filesystem;

// One fuzz target. The name serves three ends: the folder under "corpus", the folder under
// "regressions" and the last part of the test's name, so it may hold just letters, digits and
// underscores.
struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};

const Target kTargets[] = {
    {"fuzz_listing_pipeline", sg::fuzz::RunListingPipeline},
    {"fuzz_browse_page", sg::fuzz::RunBrowsePage},
    {"fuzz_query_loader", sg::fuzz::RunQueryLoader},
    {"fuzz_sealed_password", sg::fuzz::RunSealedPassword},
    {"fuzz_document_title", sg::fuzz::RunDocumentTitle},
    {"fuzz_jpeg_check", sg::fuzz::RunJpegCheck},
};

// A folder that does not exist sets the error code and gives an empty list instead of throwing, so
// a target without saved crashes needs no folder. Sorting makes the replay order the same
// everywhere, as directory iteration promises none.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Sets the throwing mode first, since EXPECT_NO_THROW can report an exception but not an abort.
// After a failing input the loop goes on, so one run names all of them.
void Replay(const Target& target, const std::vector<fs::path>& inputs) {
    sg::fuzz::ThrowOnBrokenInvariant() = true;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        const std::string bytes = sg::test::TempDir::ReadFile(input);
        EXPECT_NO_THROW(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
            << "input " << input;
    }
}

// GoogleTest finds this by argument type and prints a parameter as its name instead of as raw
// bytes.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

class FuzzReplay : public ::testing::TestWithParam<Target> {};

// The seeds and, where a fuzzer found one, every crashing input saved since.
TEST_P(FuzzReplay, SavedInputsKeepTheInvariants) {
    const fs::path fuzz(SG_FUZZ_DIR);
    std::vector<fs::path> inputs = FilesIn(fuzz / "corpus" / GetParam().name);
    // Without this check an empty or misplaced corpus folder would let the test pass with nothing
    // replayed. The regressions folder gets no such check.
    ASSERT_FALSE(inputs.empty()) << "no seed corpus for " << GetParam().name;
    for (const fs::path& saved : FilesIn(fuzz / "regressions" / GetParam().name)) inputs.push_back(saved);
    Replay(GetParam(), inputs);
}

// Makes 513 runs per target: each of the 256 byte values alone, each followed by CR, and last a
// null pointer with size 0. A harness must therefore not read through the pointer before it looks
// at the size.
TEST_P(FuzzReplay, EmptyAndTinyInputsKeepTheInvariants) {
    sg::fuzz::ThrowOnBrokenInvariant() = true;
    for (int first = 0; first < 256; ++first) {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(first), '\r'};
        EXPECT_NO_THROW(GetParam().run(bytes, 1)) << "one byte " << first;
        EXPECT_NO_THROW(GetParam().run(bytes, 2)) << "byte " << first << " then CR";
    }
    EXPECT_NO_THROW(GetParam().run(nullptr, 0));
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace
