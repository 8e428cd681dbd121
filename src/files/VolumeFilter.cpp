/*
 * Reduces the mount table to the volumes a drive list offers. An entry passes by its root path,
 * its device or its file system type, tested against name lists and prefixes. Those that pass are
 * kept once per root path, sorted, and headed by an entry for "/".
 */
#include "files/VolumeFilter.h"

#include "files/PseudoFileSystems.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array NetworkFileSystems{std::string_view("nfs"), std::string_view("nfs4"),
    std::string_view("cifs"), std::string_view("smb3"), std::string_view("smbfs"),
    std::string_view("9p"), std::string_view("ceph"), std::string_view("glusterfs"),
    std::string_view("afs"), std::string_view("lustre"), std::string_view("ncpfs")};

constexpr std::array UnlistedFileSystems{std::string_view("tmpfs"), std::string_view("ramfs"),
    std::string_view("squashfs"), std::string_view("overlay")};

bool isOneOf(std::string_view type, const auto& types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool isFuse(std::string_view type)
{
    return type == "fuse" || type == "fuseblk" || type.starts_with("fuse.");
}

} // namespace

bool isSearchableVolume(std::string_view rootPath, std::string_view device,
    std::string_view fileSystemType)
{
    // Comes before the type tests, so that a root on overlay or tmpfs, as in a container, is still
    // listed.
    if (rootPath == "/")
        return true;
    // Goes before the device test: a squashfs image on /dev/loop0 would otherwise pass by its
    // device.
    if (isPseudoFileSystemName(fileSystemType) || isOneOf(fileSystemType, UnlistedFileSystems))
        return false;
    return device.starts_with("/dev/") || fileSystemType == "zfs" || fileSystemType == "btrfs"
        || isOneOf(fileSystemType, NetworkFileSystems) || isFuse(fileSystemType);
}

std::vector<MountedVolume> driveVolumes(const std::vector<MountedVolume>& mounted)
{
    std::vector<MountedVolume> volumes;
    for (const MountedVolume& volume : mounted) {
        if (!isSearchableVolume(volume.rootPath, volume.device, volume.fileSystemType))
            continue;
        const auto same = std::find_if(volumes.begin(), volumes.end(),
            [&](const MountedVolume& listed) { return listed.rootPath == volume.rootPath; });
        if (same != volumes.end())
            *same = volume;
        else
            volumes.push_back(volume);
    }
    std::sort(volumes.begin(), volumes.end(),
        [](const MountedVolume& a, const MountedVolume& b) { return a.rootPath < b.rootPath; });
    // "/" sorts ahead of any longer absolute path, so the front entry alone tells whether the root
    // is there.
    if (volumes.empty() || volumes.front().rootPath != "/")
        volumes.insert(volumes.begin(), MountedVolume{"/", "", "", ""});
    return volumes;
}
