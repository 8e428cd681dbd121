#pragma once

#include "files/FileOrigin.h"

#include <QByteArray>

#include <string>

// A text file's bytes off and onto the disk; errors throw TextFileError naming the file.
class TextFileBytes {
public:
    struct Read {
        QByteArray bytes;
        FileOrigin origin;
    };
    // The whole file, which must be a regular file smaller than 2 GB, and where it was read
    // from. It is opened so that a FIFO put in its place cannot hang the read.
    static Read read(const std::string& path);
    // Writes over the file that was read from `origin` (a link swapped in since is replaced, not
    // followed); throws ChangedOnDiskError, writing nothing, when the file is no longer as it was
    // read or last written, unless `changes` says to overwrite them.
    enum class OutsideChanges {
        Refuse,
        Overwrite
    };
    static void write(const std::string& path, FileOrigin& origin, const QByteArray& bytes, OutsideChanges changes);
    // Writes the file of that name, created if need be; links in the path are written through.
    static void write(const std::string& path, const QByteArray& bytes);
};
