#pragma once

#include "base/FileDescriptor.h"

#include <string>
#include <string_view>
#include <system_error>

// The folders of files a search listed, opened below the start directory of that search one
// name at a time, never through a symbolic link: a folder swapped for a link after the search
// leads nowhere instead of to the files the link points at. The start directory itself is
// opened as the search opened it, links and all. A path that does not lie below the start
// directory opens nothing. A path in the folder opened last uses that folder again, so a
// command over many files of one folder opens it once.
class ListedPath {
public:
    explicit ListedPath(std::string startDirectory);
    ListedPath(const ListedPath&) = delete;
    ListedPath& operator=(const ListedPath&) = delete;

    // Opens the folder of path; false when it cannot be, error() telling why.
    bool open(const std::string& path);
    std::error_code error() const { return failure; }
    // The open folder's descriptor, -1 when none is open.
    int directory() const { return folder.get(); }
    // The file's own name in that folder.
    const std::string& name() const { return fileName; }

    // The file of the last open() for reading, never through a link and without blocking on a
    // FIFO; -1 (errno telling why) when it cannot be. The caller closes it.
    int openForReading() const;

private:
    bool openBelowStart(std::string_view folderPath);
    bool fail(int code);
    void closeFolder();

    std::string start;
    std::string openFolderPath; // the path folder was opened for
    FileDescriptor folder;
    std::string fileName;
    std::error_code failure;
};
