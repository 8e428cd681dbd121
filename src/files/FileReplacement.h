#pragma once

#include "base/FileDescriptor.h"

#include <string>
#include <string_view>

#include <sys/types.h>

// New content for one file, written beside it and put in its place at commit(), so that the name
// holds either the old or the whole new content whatever fails and whenever the program stops.
// The content goes into an unnamed file (O_TMPFILE), which no crash can leave behind. Where the
// file system or a missing /proc allow no unnamed file, a named temporary
// "NAME.rummage-PID-XXXXXX" stands in, and every replacement of NAME first removes those whose
// process is gone. Failures throw std::system_error with the system's error code.
class FileReplacement {
public:
    // name is looked up in directoryDescriptor (AT_FDCWD: relative to the current directory) and
    // must not contain "/"; mode is the new file's mode before the umask.
    FileReplacement(int directoryDescriptor, std::string name, mode_t mode);
    FileReplacement(const std::string& path, mode_t mode);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The new file, for fchmod, fchown or a writer of the caller's own.
    int descriptor() const { return descriptor_.get(); }

    void write(std::string_view bytes);

    // Syncs the content, puts it in place of the name and syncs the directory. Once it returned,
    // or threw, the object is spent.
    void commit();
    // Syncs the content and gives it the name newName in the same directory, which must not
    // exist: false, with nothing changed, when it does (try another name). Once it returned true,
    // or threw, the object is spent.
    bool commitAsNew(const std::string& newName);

    // The named temporary that stands in for the unnamed file, in the directory; empty while the
    // content is unnamed (then "/proc/self/fd/" and descriptor() open it).
    const std::string& namedTemporary() const { return namedTemporary_; }

private:
    struct Adopted {
        int descriptor;
    };
    FileReplacement(Adopted directory, std::string name, mode_t mode);

    void openUnnamed(mode_t mode);
    void openNamed(mode_t mode);
    // Before any name is given to the content, so that a name never shows a part of it.
    void syncContent();
    std::string temporaryName(std::string_view suffix) const;

    FileDescriptor directory_;
    std::string name_;
    std::string namedTemporary_; // empty while the content is unnamed
    FileDescriptor descriptor_;
};
