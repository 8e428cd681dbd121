#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether a mounted volume belongs in the drive box: the root file system, local file systems
// on a block device, ZFS and btrfs datasets, network shares and FUSE file systems. Pseudo file
// systems (proc, sysfs, ...; see PseudoFileSystems.h), memory file systems (tmpfs, ramfs) and
// read-only package images (squashfs) are left out.
bool isSearchableVolume(std::string_view rootPath, std::string_view device,
    std::string_view fileSystemType);

// One line of the mount table as the drive box needs it.
struct MountedVolume {
    std::string rootPath;
    std::string device;
    std::string fileSystemType;
    std::string displayName; // may be empty
};

// The drive box's volumes from the mount table, in its order: the searchable ones, each mount
// point once (the last mount on it, the one that is seen), "/" first and the rest by root path.
// "/" is there also when the table lacks it (in a chroot), then without a display name.
std::vector<MountedVolume> driveVolumes(const std::vector<MountedVolume>& mounted);
