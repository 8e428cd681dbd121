#pragma once

#include "base/FileDescriptor.h"
#include "run/SharedFile.h"
#include "scan/FileScanner.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Files of one directory that the walk hands on together, so that a worker takes many files
// per lock. The batch keeps its own descriptor of the directory, so a worker opens each file
// relative to it, as the walk would, after the walk has moved on: a path of any length is
// reached and a link swapped in for a file is not followed. The paths sit in one string, each
// ended by a zero byte (a path never holds one); a cleared batch keeps its storage.
class FileBatch {
public:
    FileBatch() = default;
    ~FileBatch();
    FileBatch(FileBatch&& other) noexcept;
    FileBatch& operator=(FileBatch&& other) noexcept;
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // path is the file's full path and name its last part, as the walk reports them, with the
    // walk's open descriptor of the directory (-1: the worker opens the directory itself, or
    // the file by its whole path).
    void add(const std::string& path, std::string_view name, int directory);
    // True when a file of that path belongs to this batch's directory (or the batch is empty).
    bool takes(const std::string& path, std::string_view name) const;
    void clear();

    std::size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    // The batch's own descriptor of the directory, or -1.
    int directory() const { return descriptor.get(); }

    // File index's full path, and its zero-ended name to open relative to directory() (or its
    // whole path when there is no descriptor).
    std::string_view path(std::size_t index) const;
    const char* nameInDirectory(std::size_t index) const;
    // The directory's part of every path, ending in "/", and file index's zero-ended name in it.
    std::string_view directoryPath() const { return std::string_view(bytes).substr(0, directoryLength); }
    const char* name(std::size_t index) const { return bytes.data() + start(index) + directoryLength; }

    // Moves the files from index on into the empty batch other, with a descriptor of its own,
    // so that another worker can take them.
    void moveFilesFrom(std::size_t index, FileBatch& other);
    // Undoes moveFilesFrom: other's files come back at the end, and other is cleared.
    void takeBack(FileBatch& other);

    // Instead of files the empty batch takes a range of a big file that a worker shares, with
    // a descriptor of the file that the batch now owns.
    void holdRange(std::shared_ptr<SharedFile> file, FileScanner::FileRange range);
    // The shared file, or null when the batch holds files.
    const std::shared_ptr<SharedFile>& sharedFile() const { return shared; }
    const FileScanner::FileRange& range() const { return sharedRange; }

private:
    std::size_t start(std::size_t index) const { return index == 0 ? 0 : ends[index - 1] + 1; }

    std::string bytes;
    std::vector<std::size_t> ends;   // where each path's zero byte is
    std::size_t directoryLength = 0; // of the directory's part of every path
    FileDescriptor descriptor;
    std::shared_ptr<SharedFile> shared;
    FileScanner::FileRange sharedRange{-1, 0, 0, 0};
};
