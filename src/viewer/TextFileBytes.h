#pragma once

#include <QByteArray>

#include <string>

// A text file's bytes off and onto the disk; errors throw TextFileError naming the file.
class TextFileBytes {
public:
    // The whole file, which must be a regular file smaller than 2 GB. It is opened so that a
    // FIFO put in its place cannot hang the read.
    static QByteArray read(const std::string& path);
    // Replaces the file in one step (a failed write leaves the old file whole), keeping its
    // permissions; a link is written through to its target.
    static void write(const std::string& path, const QByteArray& bytes);
};
