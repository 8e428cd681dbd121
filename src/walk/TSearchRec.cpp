#include "walk/TSearchRec.h"

#include <fcntl.h>
#include <sys/stat.h>

void TSearchRec::assign(std::string_view DirName, std::string_view Name, int directory)
{
    fullPath.assign(DirName);
    fullPath += Name;
    nameStart = DirName.size();
    this->directory = directory;
    statusRead = false;
}

std::uint8_t TSearchRec::Attr() const
{
    readStatus();
    return attributes;
}

std::int64_t TSearchRec::Size() const
{
    readStatus();
    return fileSize;
}

std::chrono::system_clock::time_point TSearchRec::Time() const
{
    readStatus();
    return fileTime;
}

void TSearchRec::readStatus() const
{
    if (statusRead)
        return;
    statusRead = true;
    attributes = Archive;
    fileSize = 0;
    fileTime = {};
    struct stat status {};
    const bool relative = directory >= 0;
    if (::fstatat(relative ? directory : AT_FDCWD, relative ? nameInDirectory() : fullPath.c_str(),
            &status, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if ((status.st_mode & S_IWUSR) == 0)
        attributes |= ReadOnly;
    fileSize = status.st_size;
    fileTime = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec)
            + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
}
