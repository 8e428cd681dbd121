#pragma once

#include "base/DirStr.h"
#include "base/FileDescriptor.h"
#include "walk/DescriptorBudget.h"

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The directories from the start of a walk down to the one being processed. Each is opened
// relative to its parent's descriptor with O_NOFOLLOW, so no path is ever looked up whole (a
// path has no length limit) and a symbolic link swapped in for a listed directory is never
// followed. The levels below the start keep their descriptors while the chain's
// DescriptorBudget has room (it tells the bound); past it the shallowest kept level is closed
// on the way down. A level without a descriptor (it could not be opened, or it is the mount
// point of a pseudo file system) is the deepest one whenever the walk enters anything: nothing
// is entered from it.
class DirectoryChain {
public:
    // A subdirectory name of the open directory parent (on device parentDevice) as enter()
    // opens it: not through a link, and -1 when it cannot be opened or is the mount point of
    // a pseudo file system (pseudo then tells which). Device and inode are those of the
    // opened directory. Also used by walks that keep no chain.
    struct Opened {
        int descriptor = -1;
        int error = 0; // why it could not be opened
        bool pseudo = false;
        dev_t device = 0;
        ino_t inode = 0;
    };
    static Opened openSubdirectory(int parent, dev_t parentDevice, const char* name);
    // Whether a directory that could not be opened with error had gone, or had been replaced by
    // a file or a link, since its parent was listed: then it holds nothing to search.
    static bool isGone(int error);

    DirectoryChain() = default;
    ~DirectoryChain();
    DirectoryChain(const DirectoryChain&) = delete;
    DirectoryChain& operator=(const DirectoryChain&) = delete;

    enum class Unopened {
        Throws,
        ListsNothing
    };
    // Opens the start directory by its path. When it cannot be opened: std::system_error, or a
    // start without a descriptor.
    void start(const std::string& path, Unopened unopened = Unopened::Throws);
    // The start of a walk for Mask from StartDir (absolute), for both walks: StartDir must open
    // (std::system_error otherwise), and a directory part of the mask that leads nowhere is a
    // start that lists nothing. first is the directory the walk lists first, nameMask the
    // mask's name part.
    void startWalk(std::string_view Mask, const std::string& StartDir, DirStr& first, std::string& nameMask);
    // Enters the subdirectory name of the current directory; false when it is the mount point
    // of a pseudo file system and so must not be searched. When it cannot be opened it is entered all the same,
    // without a descriptor, so that it lists nothing.
    bool enter(const char* name);
    // Climbs levelCount levels.
    void leave(std::size_t levelCount);
    // The current directory's descriptor, or -1.
    int current() const { return levels.empty() ? -1 : levels.back().descriptor.get(); }
    // Why the current directory has no descriptor: the error of its own opening or, entered
    // from a level that had none, that level's.
    int currentError() const { return levels.empty() ? 0 : levels.back().error; }
    // The levels from the start down to the current directory, the start being 1.
    std::size_t depth() const { return levels.size(); }
    void clear();
    // The levels below the start kept open (see DescriptorBudget), at least 1; OneThreadLimit
    // unless set. Between walks only.
    void setDescriptorBudget(int limit) { budget.setLimit(std::max(limit, 1)); }

private:
    struct Level {
        FileDescriptor descriptor;
        int error = 0;
        bool closed = false; // closed to save descriptors; device and inode tell it again
        dev_t device = 0;
        ino_t inode = 0;
    };

    void closeToSave(std::size_t index);
    void reopenFrom(Level& level, const Level& child);
    void closeLevel(std::size_t index);

    std::vector<Level> levels;
    DescriptorBudget budget{DescriptorBudget::OneThreadLimit};
};
