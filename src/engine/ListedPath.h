#pragma once

#include <string>
#include <system_error>

// The folder of a file a search listed, opened below the start directory of that search one
// name at a time, never through a symbolic link: a folder swapped for a link after the search
// leads nowhere instead of to the files the link points at. The start directory itself is
// opened as the search opened it, links and all. A path that does not lie below the start
// directory opens nothing.
class ListedPath {
public:
    ListedPath(const std::string& startDirectory, const std::string& path);
    ~ListedPath();
    ListedPath(const ListedPath&) = delete;
    ListedPath& operator=(const ListedPath&) = delete;

    bool isOpen() const { return folder >= 0; }
    // Why the folder could not be opened; empty when it is open.
    std::error_code error() const { return failure; }
    // The open folder's descriptor, -1 when it is not open.
    int directory() const { return folder; }
    // The file's own name in that folder.
    const std::string& name() const { return fileName; }

    // The file opened for reading, never through a link and without blocking on a FIFO; -1
    // (errno telling why) when it cannot be. The caller closes it.
    int openForReading() const;

private:
    void fail(int code);

    int folder = -1;
    std::string fileName;
    std::error_code failure;
};
