#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One found file as the walk reports it: its path and the open directory that holds it. It
// carries no attributes, size or time: no handler of this program reads them, so the walk
// pays no stat for them.
class TSearchRec {
public:
    // The entry Name in the directory DirName (which ends in "/"), open as directory. Reuses
    // the path's storage.
    void assign(std::string_view DirName, std::string_view Name, int directory);

    const std::string& Path() const { return fullPath; }
    std::string_view Name() const { return std::string_view(fullPath).substr(nameStart); }

    // The file relative to its directory, valid while the walk reports it: opened with
    // openat(directoryDescriptor(), nameInDirectory(), ... | O_NOFOLLOW) it is reached however
    // long its path, and a link swapped in for it is not followed. -1 and the whole path when
    // the record was filled without a directory.
    int directoryDescriptor() const { return directory; }
    const char* nameInDirectory() const { return fullPath.c_str() + nameStart; }

private:
    std::string fullPath;
    std::size_t nameStart = 0;
    int directory = -1;
};
