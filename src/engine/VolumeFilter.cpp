/*
 * Passes the root unconditionally, and other volumes by device path and file system type.
 */
#include "engine/VolumeFilter.h"

bool isSearchableVolume(std::string_view rootPath, std::string_view device,
    std::string_view fileSystemType)
{
    if (rootPath == "/")
        return true;
    return device.starts_with("/dev/") && fileSystemType != "squashfs";
}
