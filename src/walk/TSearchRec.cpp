#include "walk/TSearchRec.h"

#include <fcntl.h>
#include <sys/stat.h>

void TSearchRec::assign(std::string_view DirName, std::string_view Name)
{
    FullPath.assign(DirName);
    FullPath += Name;
    NameStart = DirName.size();
    StatusRead = false;
}

std::uint8_t TSearchRec::Attr() const
{
    readStatus();
    return FAttr;
}

std::int64_t TSearchRec::Size() const
{
    readStatus();
    return FSize;
}

std::chrono::system_clock::time_point TSearchRec::Time() const
{
    readStatus();
    return FTime;
}

void TSearchRec::readStatus() const
{
    if (StatusRead)
        return;
    StatusRead = true;
    FAttr = Archive;
    FSize = 0;
    FTime = {};
    struct stat status {};
    if (::fstatat(AT_FDCWD, FullPath.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if ((status.st_mode & S_IWUSR) == 0)
        FAttr |= ReadOnly;
    FSize = status.st_size;
    FTime = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec)
            + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
}
