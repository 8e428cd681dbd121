#pragma once

#include <string_view>

// Whether a mounted volume belongs in the drive box: the root file system, and local file
// systems on a block device. Pseudo file systems (proc, sysfs, tmpfs, ...) and read-only
// package images (squashfs) are left out.
bool isSearchableVolume(std::string_view rootPath, std::string_view device,
    std::string_view fileSystemType);
