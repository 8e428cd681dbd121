#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

// The visible regular files and directories of one directory, read in one pass with
// getdents64 and kept in the kernel's own record format, so a listing costs no allocation once
// the buffer has grown to the largest directory seen. Hidden names (".profile"; unless kept),
// "." and "..", symbolic links and everything that is neither a regular file nor a directory are dropped while
// reading; where the file system leaves the type open, fstatat (not following links) decides.
class DirListing {
public:
    enum class EntryKind {
        File,
        Directory
    };

    struct Entry {
        std::string_view name; // ends in a zero byte, so name.data() is a C string
        EntryKind kind = EntryKind::File;
    };

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        Iterator() = default;
        explicit Iterator(const char* record)
            : record(record) {}

        Entry operator*() const;
        Iterator& operator++();
        Iterator operator++(int);
        bool operator==(const Iterator& other) const = default;

    private:
        const char* record = nullptr;
    };

    // Replaces the listing with that of the open directory, read from its current offset;
    // false, with an empty listing, when it cannot be read to its end (or directory is -1).
    bool read(int directory);
    // Replaces the listing with the next part of the open directory's, what one getdents64
    // call gives (a few hundred entries); false, with an empty listing, at the end or when it
    // cannot be read. A huge directory's first files can so be handed on before the rest is read.
    bool readPart(int directory);

    // Hidden names are kept by the reads that follow, for a filter to judge them.
    void setKeepsHidden(bool keep) { keepsHidden = keep; }

    // Keeps only the entries keep says yes to, in their order.
    void keepOnly(const std::function<bool(const Entry&)>& keep);

    Iterator begin() const { return Iterator(buffer.data()); }
    Iterator end() const { return Iterator(buffer.data() + used); }
    bool empty() const { return used == 0; }
    void clear() { used = 0; }

private:
    std::size_t keepWanted(int directory, std::size_t from, std::size_t to);

    std::vector<char> buffer;
    std::size_t used = 0; // bytes of kept records at the front of buffer
    bool keepsHidden = false;
};
