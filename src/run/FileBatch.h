#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
    // walk's open descriptor of the directory (-1: the file is opened by its whole path).
    void add(const std::string& path, std::string_view name, int directory);
    // True when a file of that path belongs to this batch's directory (or the batch is empty).
    bool takes(const std::string& path, std::string_view name) const;
    void clear();

    std::size_t size() const { return files; }
    bool empty() const { return files == 0; }
    // The batch's own descriptor of the directory, or -1.
    int directory() const { return descriptor; }

    // Calls visit(path, name) for each file in the order they were added, while it returns
    // true; name is the zero-ended name to open relative to directory(), or the whole path.
    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find('\0', at);
            const std::string_view path(bytes.data() + at, end - at);
            if (!visit(path, descriptor >= 0 ? path.data() + directoryLength : path.data()))
                return;
            at = end + 1;
        }
    }

private:
    std::string bytes;
    std::size_t files = 0;
    std::size_t directoryLength = 0; // of the directory's part of every path
    int descriptor = -1;
};
