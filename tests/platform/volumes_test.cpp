#include "platform/volumes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
TEST(Volumes, ListsTheRootWithoutPseudoFileSystems)
{
    const std::vector<CVolume> volumes = GetMountedVolumes();
    const auto root = std::find_if(volumes.begin(), volumes.end(),
                                   [](const CVolume& v) { return v.m_strRoot == "/"; });
    ASSERT_NE(root, volumes.end());
    EXPECT_FALSE(root->m_strName.empty());
    EXPECT_NE(root->m_nType, driveUnknown);
    EXPECT_EQ(GetDriveType("/"), root->m_nType);
    for (const CVolume& v : volumes) {
        EXPECT_NE(v.m_strRoot, "/proc");
        EXPECT_NE(v.m_strRoot, "/sys");
    }
}

TEST(Volumes, TypeOfAFolderThatIsNoMountPointCannotBeDetermined)
{
    EXPECT_EQ(GetDriveType("/no/such/mount/point"), driveUnknown);
    EXPECT_NE(GetPathDriveType("/"), driveUnknown);
}

TEST(Volumes, ExistingDrivesAreTheMountPointsJoinedByColons)
{
    const std::string strDrives = GetExistingDrives();
    const std::vector<std::string> entries = SplitDriveString(strDrives);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "/"), entries.end());
    EXPECT_EQ(entries.size(), GetMountedVolumes().size());
    EXPECT_TRUE(AreExistingDrives(strDrives));
}

TEST(Volumes, SplitCutsBlanksAtBothEnds)
{
    EXPECT_EQ(SplitDriveString(" /a b :\t/c "), (std::vector<std::string>{"/a b", "/c"}));
    EXPECT_EQ(SplitDriveString("/"), (std::vector<std::string>{"/"}));
}

struct DriveCase
{
    const char* pszDrives;
    bool bValid;
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << '"' << c.pszDrives << '"'; }

class AreExistingDrivesTest : public ::testing::TestWithParam<DriveCase>
{
};

TEST_P(AreExistingDrivesTest, EveryEntryMustBeAnExistingFolder)
{
    EXPECT_EQ(AreExistingDrives(GetParam().pszDrives), GetParam().bValid) << GetParam().pszDrives;
}

INSTANTIATE_TEST_SUITE_P(Cases, AreExistingDrivesTest,
                         ::testing::Values(DriveCase{"/:/tmp", true}, DriveCase{" / : /tmp ", true},
                                           DriveCase{"/", true}, DriveCase{"", true},
                                           DriveCase{"/:/no/such/folder", false},
                                           DriveCase{"/::/tmp", false}, DriveCase{"tmp", false},
                                           DriveCase{"/etc/passwd", false}));
} // namespace
