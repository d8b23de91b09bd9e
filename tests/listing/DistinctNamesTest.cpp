#include "listing/DistinctNames.h"

#include <gtest/gtest.h>

namespace {

struct DistinctCase {
    const char* name;
    std::vector<std::string> names;
    std::vector<std::string> distinct;
    std::vector<int> renamed;
};

class DistinctNames : public ::testing::TestWithParam<DistinctCase> {};

TEST_P(DistinctNames, FirstKeepsTheRuleNameLaterOnesGetTheirIndex) {
    const DistinctCase& c = GetParam();
    std::vector<std::string> names = c.names;
    EXPECT_EQ(sg::listing::MakeNamesDistinct(names), c.renamed);
    EXPECT_EQ(names, c.distinct);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DistinctNames,
    ::testing::Values(
        DistinctCase{"AllDistinct", {"a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"}, {}},
        DistinctCase{"TwoScenesOfOneMinute",
                     {"15012006_1022.jpg", "15012006_1021.jpg", "x.jpg", "15012006_1022.jpg"},
                     {"15012006_1022.jpg", "15012006_1021.jpg", "x.jpg", "15012006_1022-4.jpg"},
                     {4}},
        DistinctCase{"ThreeOfOneName",
                     {"n.jpg", "n.jpg", "n.jpg"}, {"n.jpg", "n-2.jpg", "n-3.jpg"}, {2, 3}},
        // A rule name that happens to read like a renamed one: the later item yields.
        DistinctCase{"RuleNameLikeARenamedOne",
                     {"n.jpg", "n.jpg", "n-2.jpg"}, {"n.jpg", "n-2.jpg", "n-2-3.jpg"}, {2, 3}},
        DistinctCase{"RenamedNameTakenBefore",
                     {"n-2.jpg", "n.jpg", "n.jpg"}, {"n-2.jpg", "n.jpg", "n-3.jpg"}, {3}},
        DistinctCase{"NameWithoutExtension", {"abc", "abc"}, {"abc", "abc-2"}, {2}},
        DistinctCase{"EmptyList", {}, {}, {}}),
    [](const ::testing::TestParamInfo<DistinctCase>& testCase) { return std::string(testCase.param.name); });

// "n.jpg","n.jpg" then "n-2.jpg" as item 2 rule... a third case where the
// suffixed name is already taken by an earlier item.
TEST(DistinctNamesTaken, SuffixedNameTakenEarlierGetsTheSuffixAgain) {
    std::vector<std::string> names = {"n-3.jpg", "n.jpg", "n.jpg"};
    EXPECT_EQ(sg::listing::MakeNamesDistinct(names), (std::vector<int>{3}));
    EXPECT_EQ(names, (std::vector<std::string>{"n-3.jpg", "n.jpg", "n-3-3.jpg"}));
}

} // namespace
