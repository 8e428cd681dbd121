/*
 * Runs isSearchableVolume over a table of mounts and compares each answer with the expected one,
 * naming the mount root on failure.
 */
#include "engine/VolumeFilter.h"

#include <gtest/gtest.h>

struct VolumeCase {
    const char* root;
    const char* device;
    const char* type;
    bool listed;
};

class VolumeFilterTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeFilterTest, ListsRootAndLocalDisksOnly)
{
    const VolumeCase& volume = GetParam();
    EXPECT_EQ(isSearchableVolume(volume.root, volume.device, volume.type), volume.listed) << volume.root;
}

// "/" is listed although its device is no /dev path, while the squashfs mount is refused although
// it has one.
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeFilterTest,
    testing::Values(VolumeCase{"/", "overlay", "overlay", true},
        VolumeCase{"/home", "/dev/sda2", "ext4", true},
        VolumeCase{"/media/usb", "/dev/sdb1", "vfat", true},
        VolumeCase{"/proc", "proc", "proc", false},
        VolumeCase{"/run", "tmpfs", "tmpfs", false},
        VolumeCase{"/snap/core/1", "/dev/loop3", "squashfs", false},
        VolumeCase{"/mnt/share", "server:/export", "nfs", false}));
