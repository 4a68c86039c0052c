/*
 * Checks that SystemErrorText returns the library's message for an error number, followed by a
 * full stop and a line break.
 */
#include "platform/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(SystemErrorText, IsTheLibraryTextWithFullStopAndLineBreak)
{
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory.\n");
    EXPECT_EQ(SystemErrorText(EACCES), "Permission denied.\n");
    // The text for an unknown error number differs between libraries, so only its ending is
    // checked.
    const std::string strUnknown = SystemErrorText(99999);
    ASSERT_GE(strUnknown.size(), 2u);
    EXPECT_EQ(strUnknown.substr(strUnknown.size() - 2), ".\n");
}
