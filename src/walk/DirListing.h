#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The visible regular files and directories of one directory, read in one pass with
// getdents64 and kept in the kernel's own record format, so a listing costs no allocation once
// the buffer has grown to the largest directory seen. Hidden names (".", "..", ".profile"),
// symbolic links and everything that is neither a regular file nor a directory are dropped while
// reading; where the file system leaves the type open, fstatat (not following links) decides.
class DirListing {
public:
    enum class EntryKind { File, Directory };

    struct Entry {
        std::string_view Name;
        EntryKind Kind = EntryKind::File;
    };

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        Iterator() = default;
        explicit Iterator(const char* record) : Record(record) {}

        Entry operator*() const;
        Iterator& operator++();
        Iterator operator++(int);
        bool operator==(const Iterator& other) const = default;

    private:
        const char* Record = nullptr;
    };

    // Replaces the listing with that of the directory at path; false, with an empty listing,
    // when the directory cannot be opened or read to its end.
    bool read(const std::string& path);

    Iterator begin() const { return Iterator(Buffer.data()); }
    Iterator end() const { return Iterator(Buffer.data() + Used); }
    bool empty() const { return Used == 0; }
    void clear() { Used = 0; }

private:
    std::size_t keepWanted(int directory, std::size_t from, std::size_t to);

    std::vector<char> Buffer;
    std::size_t Used = 0; // bytes of kept records at the front of Buffer
};
