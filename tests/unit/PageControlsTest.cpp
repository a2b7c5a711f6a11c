/*
 * Page controls come from two calculations without a window: of() turns a page and a page count
 * into the label and the state of the buttons, and turn() gives the page to go to, or nothing when
 * there is no move.
 */
#include "preview/PageControls.h"

#include <gtest/gtest.h>

namespace {

TEST(PageControlsTest, ShownForTwoPagesOrMoreWithTheButtonsThatCanGo) {
    struct Case {
        int current, count;
        // An empty value is the hidden state. Pages count from zero but the label from one, so
        // page 1 of 3 reads "Page 2 of 3".
        PageControls expected;
    };
    const Case cases[] = {
        {0, 0, {}},
        {0, 1, {}},
        {0, 3, {true, "Page 1 of 3", false, true}},
        {1, 3, {true, "Page 2 of 3", true, true}},
        {2, 3, {true, "Page 3 of 3", true, false}},
        {0, 2, {true, "Page 1 of 2", false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.count);
        EXPECT_EQ(PageControls::of(c.current, c.count), c.expected);
    }
}

TEST(PageControlsTest, TurningStaysInsideTheDocument) {
    struct Case {
        int base, delta, count;
        // With three pages, base 5 moving forward gives 2, the last page, while base 2 is already
        // there and gives nothing.
        std::optional<int> expected;
    };
    const Case cases[] = {
        {0, +1, 3, 1},
        {1, +1, 3, 2},
        {2, +1, 3, std::nullopt},
        {0, -1, 3, std::nullopt},
        {2, -1, 3, 1},
        {0, +1, 1, std::nullopt},
        {0, -1, 1, std::nullopt},
        {0, +1, 0, std::nullopt},
        // A page beyond the end (the document shrank) comes back to the last one.
        {5, +1, 3, 2},
        {3, +1, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " by " << c.delta << " of " << c.count);
        EXPECT_EQ(PageControls::turn(c.base, c.delta, c.count), c.expected);
    }
}

} // namespace
