/*
 * Checks which mounted volumes count as searchable and in what order they are listed. One
 * parameterized test hands isSearchableVolume a single row of mount data at a time. The
 * DriveVolumes tests pass whole mount tables to driveVolumes and compare the root paths that come
 * back. All mount data are literals written here.
 */
#include "files/VolumeFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rows below fill these members by position, so swapping two of the strings here would still
// compile and quietly change what is tested.
struct VolumeCase {
    const char* root;
    const char* device;
    const char* type;
    bool listed;
};

class VolumeFilterTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeFilterTest, ListsVolumesThatHoldUserFiles)
{
    const VolumeCase& volume = GetParam();
    // The root is streamed because GoogleTest has no printer for this struct and would show the
    // failing row only as raw bytes.
    EXPECT_EQ(isSearchableVolume(volume.root, volume.device, volume.type), volume.listed) << volume.root;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeFilterTest,
    testing::Values(VolumeCase{"/", "overlay", "overlay", true},
        VolumeCase{"/home", "/dev/sda2", "ext4", true},
        VolumeCase{"/media/usb", "/dev/sdb1", "vfat", true},
        VolumeCase{"/media/win", "/dev/sdb2", "fuseblk", true},
        VolumeCase{"/tank/home", "tank/home", "zfs", true},
        VolumeCase{"/srv/snapshots", "/dev/sda3", "btrfs", true},
        VolumeCase{"/mnt/share", "server:/export", "nfs", true},
        VolumeCase{"/mnt/share4", "server:/export", "nfs4", true},
        VolumeCase{"/mnt/office", "//server/office", "cifs", true},
        VolumeCase{"/home/u/remote", "u@host:", "fuse.sshfs", true},
        VolumeCase{"/proc", "proc", "proc", false},
        VolumeCase{"/sys", "sysfs", "sysfs", false},
        VolumeCase{"/dev", "udev", "devtmpfs", false},
        VolumeCase{"/dev/pts", "devpts", "devpts", false},
        VolumeCase{"/sys/fs/cgroup", "cgroup2", "cgroup2", false},
        VolumeCase{"/sys/fs/fuse/connections", "fusectl", "fusectl", false},
        VolumeCase{"/dev/hugepages", "/dev/hugepages", "hugetlbfs", false},
        VolumeCase{"/dev/mqueue", "/dev/mqueue", "mqueue", false},
        VolumeCase{"/run", "tmpfs", "tmpfs", false},
        VolumeCase{"/snap/core/1", "/dev/loop3", "squashfs", false}));
// clang-format on

std::vector<std::string> roots(const std::vector<MountedVolume>& volumes)
{
    std::vector<std::string> listed;
    // Keeps order and duplicates, so comparing the result checks sorting and the removal of
    // repeats too.
    for (const MountedVolume& volume : volumes)
        listed.push_back(volume.rootPath);
    return listed;
}

TEST(DriveVolumes, RootFirstThenByPathEachOnce)
{
    // Deliberately unsorted, with /home mounted twice: /proc drops out, "/" moves to the front and
    // /data comes before /home.
    const std::vector<MountedVolume> mounted{{"/proc", "proc", "proc", ""},
        {"/home", "/dev/sda2", "ext4", "old"}, {"/", "/dev/sda1", "ext4", "system"},
        {"/data", "tank/data", "zfs", ""}, {"/home", "/dev/sdb1", "ext4", "new"}};
    const auto volumes = driveVolumes(mounted);
    EXPECT_EQ(roots(volumes), (std::vector<std::string>{"/", "/data", "/home"}));
    // Index 2 is /home; of its two rows the later one, "new", must win, as a later mount hides the
    // earlier one.
    EXPECT_EQ(volumes[2].displayName, "new");
}

// In a chroot the mount table may hold no "/" at all, or nothing but pseudo file systems.
TEST(DriveVolumes, RootListedWhenTheMountTableLacksIt)
{
    EXPECT_EQ(roots(driveVolumes({})), std::vector<std::string>{"/"});
    // "/" is added though no row has it, and /mnt/b and /mnt/a change places.
    EXPECT_EQ(roots(driveVolumes({{"/proc", "proc", "proc", ""}, {"/mnt/b", "/dev/sdb1", "ext4", ""},
                  {"/mnt/a", "/dev/sda1", "ext4", ""}})),
        (std::vector<std::string>{"/", "/mnt/a", "/mnt/b"}));
}

} // namespace
