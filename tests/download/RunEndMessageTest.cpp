// The end-of-run message: what it adds about the images outside the range.
#include <gtest/gtest.h>

#include "download/BatchTexts.h"
#include "download/RunEndMessage.h"

namespace {

using sg::download::RunLedger;

// Only the range and the two missing lists are filled in; no item entries are added, so a message
// built from this ledger has no recorded outcome to draw on. Both lists have the same type, so
// swapping them would still compile.
RunLedger Ledger(int from, int to, std::vector<int> inRange, std::vector<int> outside) {
    RunLedger ledger;
    ledger.from = from;
    ledger.to = to;
    ledger.missingInRange = std::move(inRange);
    ledger.missingOutsideRange = std::move(outside);
    return ledger;
}

struct EndCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    RunLedger ledger;
    std::string message;
};
// GoogleTest finds this by argument lookup and prints the name instead of the struct's raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunEnd, TellsTheMissingImagesOutsideTheRangeAfterTheUsualText) {
    EXPECT_EQ(sg::download::RunEndMessage(GetParam().ledger), GetParam().message);
}

const std::string kAll = sg::download::texts::kAllLoaded;

// Items 4 to 20 missing outside 1 to 3 give 17 and the plural "images ... are"; a single one gives
// "image ... is". With item 3 missing inside the range, the list of failures replaces kAll.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunEnd,
    ::testing::Values(
        EndCase{"EverythingThere", Ledger(1, 20, {}, {}), kAll},
        EndCase{"SeventeenOutside", Ledger(1, 3, {}, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
                kAll + "\n17 images of the listing outside the range 1 to 3 are missing (see the Run report)."},
        EndCase{"OneOutside", Ledger(2, 3, {}, {1}),
                kAll + "\n1 image of the listing outside the range 2 to 3 is missing (see the Run report)."},
        EndCase{"InsideAndOutside", Ledger(2, 3, {3}, {1}),
                "1 image of the range 2 to 3 could not be fetched:\nItem 3: the image file is absent or empty"
                "\n1 image of the listing outside the range 2 to 3 is missing (see the Run report)."}),
    [](const ::testing::TestParamInfo<EndCase>& c) { return std::string(c.param.name); });

} // namespace
