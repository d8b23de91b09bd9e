#include <gtest/gtest.h>

#include "contactsheet/SceneLabels.h"

namespace {

using sg::review::FileState;
using sg::review::SceneRow;

TEST(SceneLabels, NameDateAndBrightShare) {
    SceneRow row;
    row.index = 12;
    row.image = "150100_102233.jpg";
    row.acquired = "2000-01-15T10:22:33";
    row.state = FileState::Present;
    row.facts = sg::review::ImageFacts{640, 480, 0.1234};
    EXPECT_EQ(sg::contactsheet::NameLabel(row), "#12 150100_102233.jpg");
    EXPECT_EQ(sg::contactsheet::AcquiredLabel(row), "2000-01-15 10:22:33");
    EXPECT_EQ(sg::contactsheet::BrightLabel(row), "bright 0.123");

    row.facts.reset();
    EXPECT_EQ(sg::contactsheet::BrightLabel(row), "not measured");
    row.state = FileState::Missing;
    EXPECT_EQ(sg::contactsheet::BrightLabel(row), "missing");
    row.image.clear();
    row.acquired.clear();
    EXPECT_EQ(sg::contactsheet::NameLabel(row), "#12");
    EXPECT_EQ(sg::contactsheet::AcquiredLabel(row), "no date");
}

} // namespace
