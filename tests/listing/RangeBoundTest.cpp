// A bound of the range, read once where it is given and taken by either rule:
// the gateway's numeric value, the STAC whole item number; a text that fails
// a rule fails only where that rule is asked for, with the same text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "listing/RangeBound.h"
#include "state/StepError.h"
#include "support/FakeWindow.h"

namespace {

using sg::listing::RangeBound;

struct BoundCase {
    const char* text;
    bool empty;
    std::optional<double> value;  // nullopt: Value() refuses, with `valueError`
    std::optional<int> whole;     // when `wholeError` is empty
    const char* valueError;
    const char* wholeError;
};

TEST(RangeBound, EachRuleTakesTheTextAsBeforeAndRefusesItOnlyWhenAsked) {
    const BoundCase cases[] = {
        {"", true, 0.0, std::nullopt, "", ""},
        {"   ", false, 0.0, std::nullopt, "", ""},
        {"7", false, 7.0, 7, "", ""},
        {" 12 ", false, 12.0, 12, "", ""},
        {"0", false, 0.0, 0, "", ""},
        {"3.5", false, 3.5, std::nullopt, "", "\"3.5\" is not a whole number of an item"},
        {"-2", false, -2.0, std::nullopt, "", "\"-2\" is not a whole number of an item"},
        {"x", false, 0.0, std::nullopt, "", "\"x\" is not a whole number of an item"},
        {"1234567890", false, 1234567890.0, std::nullopt, "", "\"1234567890\" is not a whole number of an item"},
        {"1e400", false, std::nullopt, std::nullopt, "The number \"1e400\" is beyond the range of a real number",
         "\"1e400\" is not a whole number of an item"},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.text);
        const RangeBound bound(c.text);  // nothing is refused where the text is taken
        EXPECT_EQ(bound.Empty(), c.empty);
        if (c.value) {
            EXPECT_EQ(bound.Value(), *c.value);
        } else {
            try {
                (void)bound.Value();
                ADD_FAILURE() << "no refusal";
            } catch (const sg::StepError& e) {
                EXPECT_EQ(std::string(e.what()), c.valueError);
            }
        }
        if (std::string(c.wholeError).empty()) {
            EXPECT_EQ(bound.WholeNumber(), c.whole);
        } else {
            try {
                (void)bound.WholeNumber();
                ADD_FAILURE() << "no refusal";
            } catch (const sg::StepError& e) {
                EXPECT_EQ(std::string(e.what()), c.wholeError);
            }
        }
    }
}

TEST(RangeBound, TheBoxesAreReadOnceAtBeginAndTheDefaultShowsWriteThem) {
    sg::test::FakeWindow window;
    window.texts[sg::listing::ListingBox::From] = "4";
    window.texts[sg::listing::ListingBox::To] = "";
    const sg::listing::RangeBounds range = sg::listing::BoundsInBoxes(window);
    window.texts[sg::listing::ListingBox::From] = "9";  // edited after Begin
    EXPECT_EQ(range.from.Value(), 4.0);
    EXPECT_TRUE(range.to.Empty());

    window.ShowTo(30);
    window.ShowFrom(1);
    EXPECT_EQ(window.texts[sg::listing::ListingBox::To], "30");
    EXPECT_EQ(window.texts[sg::listing::ListingBox::From], "1");
    // A From past the To after an item is set to the To box's text, as it stands.
    window.texts[sg::listing::ListingBox::From] = "31";
    window.texts[sg::listing::ListingBox::To] = " 30";
    window.KeepFromAtMostTo();
    EXPECT_EQ(window.texts[sg::listing::ListingBox::From], " 30");
    window.texts[sg::listing::ListingBox::From] = "12";
    window.KeepFromAtMostTo();
    EXPECT_EQ(window.texts[sg::listing::ListingBox::From], "12");
}

} // namespace
