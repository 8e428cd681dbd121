#pragma once

#include "base/FileDescriptor.h"

#include <string>

#include <sys/stat.h>

// The file a text was read from, as it was then: the directory that held it, kept open so that a
// folder swapped for a link later leads nowhere else, the file's name there and its state. The
// links of the path are followed once, when the origin is found, and never again, so a file read
// through a link is written through it. Failures throw std::system_error.
class FileOrigin {
public:
    FileOrigin() = default;
    explicit FileOrigin(const std::string& path);
    // A file that may not exist yet: `name` in the directory that directoryPath leads to now.
    FileOrigin(const std::string& directoryPath, std::string name);

    bool isKnown() const { return bool(directory_); }
    int directory() const { return directory_.get(); }
    const std::string& name() const { return name_; }

    // The file, opened for reading without following a link and without blocking on a FIFO;
    // the caller closes it. Its state from then on is the one isUnchanged() compares with.
    int openForReading();
    const struct stat& state() const { return state_; }

    // Whether the name still holds the same file, of the size and change time it had when it
    // was read or last written by us.
    bool isUnchanged() const;
    // Takes the name's file as it is now, after a write of ours.
    void takeCurrentState();

private:
    void openDirectory(const std::string& path);

    FileDescriptor directory_;
    std::string name_;
    struct stat state_ {};
};
