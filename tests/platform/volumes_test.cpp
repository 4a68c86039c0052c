/*
 * Checks the volume helpers against the running machine and against tables: the list of mounted
 * volumes, the rule that picks a drive type from a file-system type, a mount point and a removable
 * flag, the type of a mount point or of any path, and the colon-separated drive strings. Tests
 * that depend on the machine first read the real file system with statfs and skip when it is not
 * the kind they need, so they pass on machines with other layouts.
 */
#include "platform/volumes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/vfs.h>

namespace
{
// The list must contain / with a non-empty name and must leave out the /proc and /sys pseudo file
// systems.
TEST(Volumes, ListsTheRootWithoutPseudoFileSystems)
{
    const std::vector<CVolume> volumes = GetMountedVolumes();
    const auto root = std::find_if(volumes.begin(), volumes.end(),
                                   [](const CVolume& v) { return v.m_strRoot == "/"; });
    ASSERT_NE(root, volumes.end());
    EXPECT_FALSE(root->m_strName.empty());
    for (const CVolume& v : volumes) {
        EXPECT_NE(v.m_strRoot, "/proc");
        EXPECT_NE(v.m_strRoot, "/sys");
    }
}

// One classification row: the mount table's type, the mount point, whether the device is
// removable, and the DriveType expected.
struct VolumeCase
{
    const char* pszType;
    const char* pszMountPoint;
    bool bRemovableDevice;
    DriveType nExpected;
};

// Names the row in test output by type and place instead of by its raw bytes.
void PrintTo(const VolumeCase& c, std::ostream* os)
{
    *os << c.pszType << " on " << c.pszMountPoint << (c.bRemovableDevice ? ", removable device" : "");
}

class ClassifyVolumeTest : public ::testing::TestWithParam<VolumeCase>
{
};

TEST_P(ClassifyVolumeTest, TypeFollowsTheFileSystemThenThePlace)
{
    const VolumeCase& c = GetParam();
    EXPECT_EQ(ClassifyVolume(c.pszType, c.pszMountPoint, c.bRemovableDevice), c.nExpected);
}

// The rows show the order of the rules. A RAM file system or a network one (nfs, cifs, smb3,
// fuse.sshfs, fuse.rclone) wins wherever it is mounted, even below /media. Optical types come
// next, even on a removable device. Then a removable device, or a mount below /media/ or
// /run/media/, is removable. Everything else is fixed, fuseblk included.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClassifyVolumeTest,
    ::testing::Values(VolumeCase{"ext4", "/", false, driveFixed}, VolumeCase{"xfs", "/home", false, driveFixed},
                      VolumeCase{"btrfs", "/srv/data", false, driveFixed},
                      VolumeCase{"fuseblk", "/mnt/windows", false, driveFixed},
                      // Only a mount below /media or /run/media is placed there.
                      VolumeCase{"ext4", "/media", false, driveFixed},
                      VolumeCase{"ext4", "/mediafiles/a", false, driveFixed},
                      VolumeCase{"tmpfs", "/dev/shm", false, driveRamDisk},
                      VolumeCase{"ramfs", "/mnt/ram", false, driveRamDisk},
                      VolumeCase{"nfs", "/mnt/share", false, driveRemote},
                      VolumeCase{"nfs4", "/home", false, driveRemote},
                      VolumeCase{"cifs", "/mnt/smb", false, driveRemote},
                      VolumeCase{"smb3", "/mnt/smb3", false, driveRemote},
                      VolumeCase{"fuse.sshfs", "/home/me/remote", false, driveRemote},
                      VolumeCase{"fuse.rclone", "/home/me/cloud", false, driveRemote},
                      VolumeCase{"nfs", "/media/me/nas", false, driveRemote},
                      VolumeCase{"iso9660", "/mnt/cdrom", false, driveCdRom},
                      VolumeCase{"udf", "/media/me/DVD", true, driveCdRom},
                      VolumeCase{"vfat", "/mnt/stick", true, driveRemovable},
                      VolumeCase{"ext4", "/media/me/USB", false, driveRemovable},
                      VolumeCase{"exfat", "/run/media/me/CARD", false, driveRemovable}));

// Filesystem magic numbers from statfs, independent of the mount table the code reads.
constexpr decltype(statfs::f_type) kTmpfsMagic = 0x01021994;
constexpr decltype(statfs::f_type) kDiskMagics[] = {0xEF53 /* ext2/3/4 */, 0x58465342 /* xfs */,
                                                     0x9123683E /* btrfs */, 0x794C7630 /* overlay */};

// Gives the file-system magic of pszPath, or 0 when statfs fails; 0 matches none of the listed
// magics, so the test skips.
decltype(statfs::f_type) FileSystemMagic(const char* pszPath)
{
    struct statfs st{};
    return ::statfs(pszPath, &st) == 0 ? st.f_type : 0;
}

// Runs only when / sits on one of the listed disk file systems; both the mount-point lookup and
// the path lookup must then say fixed or removable.
TEST(Volumes, RootOnADiskIsFixedOrRemovable)
{
    const auto magic = FileSystemMagic("/");
    if (std::find(std::begin(kDiskMagics), std::end(kDiskMagics), magic) == std::end(kDiskMagics))
        GTEST_SKIP() << "/ is not on a disk file system here";
    // A root on a USB stick is removable.
    for (const DriveType nType : {GetDriveType("/"), GetPathDriveType("/")})
        EXPECT_TRUE(nType == driveFixed || nType == driveRemovable) << nType;
}

TEST(Volumes, TmpfsIsARamDisk)
{
    // Skips unless /dev/shm really is a tmpfs on this machine.
    if (FileSystemMagic("/dev/shm") != kTmpfsMagic)
        GTEST_SKIP() << "/dev/shm is not a tmpfs here";
    // Qt leaves mounts below /dev out of the drive list; a path there still has a type.
    EXPECT_EQ(GetPathDriveType("/dev/shm"), driveRamDisk);
}

// A path that does not exist gets driveUnknown from the path lookup too, not the type of the /
// mount above it.
TEST(Volumes, TypeWithoutAMountTableEntryCannotBeDetermined)
{
    EXPECT_EQ(GetDriveType("/no/such/mount/point"), driveUnknown);
    EXPECT_EQ(GetPathDriveType("/no/such/mount/point"), driveUnknown);
}

// GetExistingDrives joins the volumes' roots with colons. Split again, it has one entry per
// mounted volume with / among them, and AreExistingDrives accepts it.
TEST(Volumes, ExistingDrivesAreTheMountPointsJoinedByColons)
{
    const std::string strDrives = GetExistingDrives();
    const std::vector<std::string> entries = SplitDriveString(strDrives);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "/"), entries.end());
    EXPECT_EQ(entries.size(), GetMountedVolumes().size());
    EXPECT_TRUE(AreExistingDrives(strDrives));
}

// SplitDriveString cuts at colons and trims blanks and tabs from both ends of each entry, keeping
// the blanks inside it.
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

// Every entry must name an existing folder: an empty entry between two colons, a relative name or
// a file fails the whole string, while the empty string as a whole passes.
INSTANTIATE_TEST_SUITE_P(Cases, AreExistingDrivesTest,
                         ::testing::Values(DriveCase{"/:/tmp", true}, DriveCase{" / : /tmp ", true},
                                           DriveCase{"/", true}, DriveCase{"", true},
                                           DriveCase{"/:/no/such/folder", false},
                                           DriveCase{"/::/tmp", false}, DriveCase{"tmp", false},
                                           DriveCase{"/etc/passwd", false}));
} // namespace
