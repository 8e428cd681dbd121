#include "files/PseudoFileSystems.h"

#include <algorithm>
#include <array>

namespace {

struct PseudoFileSystem {
    std::string_view name;
    std::uint32_t magic; // 0: none of its own (devtmpfs reports tmpfs's)
};

// The magic numbers are those of linux/magic.h and the kernel sources; not every one of them
// is in the header of every kernel, so they are spelled out here.
constexpr std::array PseudoFileSystems{
    PseudoFileSystem{"proc", 0x9fa0},
    PseudoFileSystem{"sysfs", 0x62656572},
    PseudoFileSystem{"devtmpfs", 0},
    PseudoFileSystem{"devpts", 0x1cd1},
    PseudoFileSystem{"cgroup", 0x27e0eb},
    PseudoFileSystem{"cgroup2", 0x63677270},
    PseudoFileSystem{"debugfs", 0x64626720},
    PseudoFileSystem{"tracefs", 0x74726163},
    PseudoFileSystem{"securityfs", 0x73636673},
    PseudoFileSystem{"pstore", 0x6165676c},
    PseudoFileSystem{"bpf", 0xcafe4a11},
    PseudoFileSystem{"configfs", 0x62656570},
    PseudoFileSystem{"fusectl", 0x65735543},
    PseudoFileSystem{"mqueue", 0x19800202},
    PseudoFileSystem{"hugetlbfs", 0x958458f6},
    PseudoFileSystem{"binfmt_misc", 0x42494e4d},
    PseudoFileSystem{"autofs", 0x0187},
    PseudoFileSystem{"efivarfs", 0xde5e81e4},
    PseudoFileSystem{"selinuxfs", 0xf97cff8c},
    PseudoFileSystem{"smackfs", 0x43415d53},
    PseudoFileSystem{"nsfs", 0x6e736673},
    PseudoFileSystem{"resctrl", 0x7655821},
    PseudoFileSystem{"usbfs", 0x9fa2},
    PseudoFileSystem{"rpc_pipefs", 0x67596969},
    PseudoFileSystem{"nfsd", 0x6e667364},
    PseudoFileSystem{"xenfs", 0xabba1974},
};

} // namespace

bool isPseudoFileSystemMagic(std::uint32_t magic)
{
    return magic != 0 && std::any_of(PseudoFileSystems.begin(), PseudoFileSystems.end(), [magic](const PseudoFileSystem& system) { return system.magic == magic; });
}

bool isPseudoFileSystemName(std::string_view typeName)
{
    return std::any_of(PseudoFileSystems.begin(), PseudoFileSystems.end(),
        [typeName](const PseudoFileSystem& system) { return system.name == typeName; });
}
