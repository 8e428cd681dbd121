#pragma once

#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

// The content a file had before it was written over in place, kept in a folder of the user's
// own until the write has been synced, so that a write cut short by a crash, a kill or a full
// disk can be undone at the next start. Each entry is one file of the folder: a small record
// (which file, the old content's size and modification time, when the write began) followed by
// the content, named only once it is whole and synced. Failures throw std::system_error.
class OverwriteJournal {
public:
    struct Entry {
        std::string name; // in the folder
        std::string path; // of the file written over, as the file system's bytes
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;      // of the old content
        timespec modified{}; // of the old content
        off_t newSize = 0;
        timespec written{}; // when the write over the file began
    };

    // What the file an entry belongs to is now.
    enum class FileNow {
        AsLeft,       // the same file, untouched since the write: it may hold part of the new content
        Whole,        // the same file with the kept content still in it: nothing to put back
        ChangedSince, // another file at the path, none, or one changed after the write
    };

    // The folder need not exist yet; keep() makes it.
    explicit OverwriteJournal(std::string folder);
    // $XDG_STATE_HOME/rummagew, else ~/.local/state/rummagew; empty when neither can be told.
    static std::string folderFor(const char* stateHome, const char* home);
    // The folder of the user this process runs for, from its environment.
    static OverwriteJournal ofUser();

    const std::string& folder() const { return folder_; }

    // Keeps the content of the file open at `file` (for reading; `state` its fstat), which is
    // about to be written over in place with newSize bytes, as the entry of `path`, and syncs it.
    // Where an earlier write over the same file did not finish, that entry goes on holding the
    // content from before it instead of the torn one.
    Entry keep(int file, const struct stat& state, const std::string& path, off_t newSize);
    // After the write over the file has been synced: the entry is removed, and the removal synced.
    void forget(const Entry& entry) const;

    // The entries left by writes that did not finish, oldest first; entries that cannot be read,
    // and those of a write still under way in another process, are left out.
    std::vector<Entry> entries() const;
    std::string content(const Entry& entry) const;
    FileNow examine(const Entry& entry) const;
    // The same entry and content for a write that begins now, as a put-back is.
    Entry renew(const Entry& entry);

private:
    int openFolder(bool create) const;
    // Writes the entry with the size bytes of source from sourceOffset on, and names it when whole.
    static Entry store(int folder, Entry entry, int source, off_t sourceOffset);

    std::string folder_;
};
