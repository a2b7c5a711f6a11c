#include "search/QueryHelper.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(QueryHelperTest, RunsEachPieceOfWorkOnItsThreadAndWaitsForIt) {
    QueryHelper helper;
    std::vector<std::thread::id> ran;
    for (int i = 0; i < 200; ++i) {
        int sum = 0;
        helper.start([&] {
            for (int k = 1; k <= 1000; ++k)
                sum += k;
            ran.push_back(std::this_thread::get_id());
        });
        helper.wait();
        // Everything the work wrote is seen once wait() returns.
        ASSERT_EQ(sum, 500500);
        ASSERT_EQ(ran.size(), std::size_t(i + 1));
    }
    // One thread, kept from one piece of work to the next, and not the caller's.
    EXPECT_NE(ran.front(), std::this_thread::get_id());
    EXPECT_EQ(std::count(ran.begin(), ran.end(), ran.front()), 200);
}

TEST(QueryHelperTest, GoesAwayIdleOrRightAfterWork) {
    { QueryHelper idle; }
    QueryHelper helper;
    bool done = false;
    helper.start([&] { done = true; });
    helper.wait();
    EXPECT_TRUE(done);
}

} // namespace
