#pragma once

#include <cstdint>
#include <string_view>

// File systems that hold no user files, only the kernel's view of itself (proc, sysfs, cgroup,
// ...): reading them can block, never ends (/proc/kcore) or floods the user with files that
// cannot be opened. The walk does not enter them and the drive box does not offer them. Disks,
// network shares, FUSE and tmpfs are not among them.

// By the type a statfs call reports (f_type) for a directory on the file system.
bool isPseudoFileSystemMagic(std::uint32_t magic);

// By the type's name as the mount table gives it ("proc", "sysfs", ...).
bool isPseudoFileSystemName(std::string_view typeName);
