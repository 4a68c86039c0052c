#include "platform/wall_clock.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// The age guard compares the clock with file times: both must be the same clock in the
// same unit. A file written between two readings carries a time between them (the file
// system's coarser clock may lag it by a tick, well under a second).
TEST(WallClock, ReadsTheClockOfFileTimesInNanoseconds)
{
    constexpr int64_t kSecond = 1000000000;
    const int64_t nBefore = WallClockNs();
    const CTempTree tree({{"new.tmp", 1}});
    const int64_t nAfter = WallClockNs();
    struct stat st{};
    ASSERT_EQ(::stat(tree.Path("new.tmp").c_str(), &st), 0);
    const int64_t nModified = int64_t(st.st_mtim.tv_sec) * kSecond + st.st_mtim.tv_nsec;
    EXPECT_LE(nBefore, nAfter);
    EXPECT_GE(nModified, nBefore - kSecond);
    EXPECT_LE(nModified, nAfter);
}
