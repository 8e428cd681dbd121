#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Paths the walk hands on together, so that a worker takes many files per lock. The paths sit
// in one string, each ended by a zero byte (a path never holds one); a batch that is cleared
// keeps its storage for the next one.
class FileBatch {
public:
    void add(std::string_view path)
    {
        bytes.append(path);
        bytes.push_back('\0');
        ++files;
    }
    void clear()
    {
        bytes.clear();
        files = 0;
    }
    std::size_t size() const { return files; }
    bool empty() const { return files == 0; }

    // Calls visit(path) for each path in the order they were added, while it returns true.
    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        for (const char* path = bytes.data(); path < bytes.data() + bytes.size();) {
            const std::size_t length = std::strlen(path);
            if (!visit(std::string_view(path, length)))
                return;
            path += length + 1;
        }
    }

private:
    std::string bytes;
    std::size_t files = 0;
};
