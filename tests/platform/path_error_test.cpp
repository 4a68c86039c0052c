/*
 * Tests that PathError gives 0 or the errno each check meets for a file, a folder, a dangling
 * link, a missing name and a path below a file.
 */
#include "platform/path_error.h"
#include "support/temp_tree.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

// Each check on a file, a folder, a link to nowhere and a missing path.
TEST(PathErrorTest, GivesTheErrorOfEachCheck)
{
    CTempTree tree({{"file", 3}, {"dir/"}});
    // The dangling link exists as an entry but its target does not, so checkEntry expects 0 while
    // checkTarget expects ENOENT.
    ASSERT_EQ(::symlink(tree.Path("nowhere").c_str(), tree.Path("dangling").c_str()), 0);
    struct Case
    {
        const char* rel;
        PathCheck check;
        int nError;
    };
    // "file/below" passes through a regular file, so it expects ENOTDIR rather than ENOENT.
    const Case cases[] = {
        {"file", checkEntry, 0},          {"file", checkTarget, 0},          {"file", checkReadable, 0},
        {"dir", checkEntry, 0},           {"dir", checkTarget, 0},           {"missing", checkEntry, ENOENT},
        {"missing", checkTarget, ENOENT}, {"missing", checkReadable, ENOENT}, {"dangling", checkEntry, 0},
        {"dangling", checkTarget, ENOENT}, {"file/below", checkEntry, ENOTDIR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathError(tree.Path(c.rel), c.check), c.nError) << c.rel << " " << c.check;
    }
}
