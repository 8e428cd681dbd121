/*
 * Fills one buffer with raw getdents64 records and compacts them in place, so the bytes below used
 * are whole, wanted records laid end to end. read() loops until the kernel reports the end and
 * readPart() makes a single call; both pass each new batch through keepWanted(), and keepOnly()
 * can later thin the result by a caller's test. Iterators step by each record's stored length, and
 * the names they yield point into the buffer, so another read or keepOnly() makes them stale.
 */
#include "walk/DirListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

// Room for many records per call; getdents64 fails when not even one fits.
constexpr std::size_t MinimumRoom = 32 * 1024;

constexpr std::size_t LengthOffset = offsetof(struct dirent64, d_reclen);
constexpr std::size_t TypeOffset = offsetof(struct dirent64, d_type);
constexpr std::size_t NameOffset = offsetof(struct dirent64, d_name);

// Copies the field out bytewise, since reading it through a cast char pointer would break the
// aliasing rules.
unsigned short recordLength(const char* record)
{
    unsigned short length = 0;
    std::memcpy(&length, record + LengthOffset, sizeof length);
    return length;
}

unsigned char typeFromMode(mode_t mode)
{
    if (S_ISREG(mode))
        return DT_REG;
    if (S_ISDIR(mode))
        return DT_DIR;
    return DT_UNKNOWN;
}

// Expects name[0] to be '.', which the caller checks first; "..a" is not matched, because name[2]
// is 'a'.
bool isDotOrDotDot(const char* name)
{
    return name[1] == '\0' || (name[1] == '.' && name[2] == '\0');
}

} // namespace

DirListing::Entry DirListing::Iterator::operator*() const
{
    const char* name = record + NameOffset;
    return {std::string_view(name),
        static_cast<unsigned char>(record[TypeOffset]) == DT_DIR ? EntryKind::Directory
                                                                 : EntryKind::File};
}

DirListing::Iterator& DirListing::Iterator::operator++()
{
    record += recordLength(record);
    return *this;
}

DirListing::Iterator DirListing::Iterator::operator++(int)
{
    Iterator before = *this;
    ++*this;
    return before;
}

bool DirListing::read(int directory)
{
    used = 0;
    if (directory < 0)
        return false;
    for (;;) {
        // An empty buffer grows to 32768 bytes; with 10000 of those kept, the 22768 left are too
        // few and it grows to 98304. Records are tracked by offset, so a reallocation does no
        // harm.
        if (buffer.size() - used < MinimumRoom)
            buffer.resize(buffer.size() * 2 + MinimumRoom);
        const ssize_t got = ::getdents64(directory, buffer.data() + used, buffer.size() - used);
        if (got == 0)
            return true;
        if (got < 0) {
            used = 0;
            return false;
        }
        used = keepWanted(directory, used, used + static_cast<std::size_t>(got));
    }
}

void DirListing::keepOnly(const std::function<bool(const Entry&)>& keep)
{
    std::size_t kept = 0;
    for (std::size_t at = 0; at < used;) {
        char* record = buffer.data() + at;
        const unsigned short length = recordLength(record);
        at += length;
        if (!keep(*Iterator(record)))
            continue;
        // A 32-byte record moving from offset 24 to 0 overlaps itself, hence memmove and not
        // memcpy.
        if (kept != static_cast<std::size_t>(record - buffer.data()))
            std::memmove(buffer.data() + kept, record, length);
        kept += length;
    }
    used = kept;
}

bool DirListing::readPart(int directory)
{
    used = 0;
    if (directory < 0)
        return false;
    if (buffer.size() < MinimumRoom)
        buffer.resize(MinimumRoom);
    const ssize_t got = ::getdents64(directory, buffer.data(), buffer.size());
    if (got <= 0)
        return false;
    // The listing may be empty although this returns true, when the filter dropped the whole
    // batch; only false ends a loop over parts.
    used = keepWanted(directory, 0, static_cast<std::size_t>(got));
    return true;
}

// Moves the wanted records of [from, to) down to from, fixing their type; returns their end.
std::size_t DirListing::keepWanted(int directory, std::size_t from, std::size_t to)
{
    std::size_t kept = from;
    for (std::size_t at = from; at < to;) {
        char* record = buffer.data() + at;
        const unsigned short length = recordLength(record);
        at += length;
        const char* name = record + NameOffset;
        if (name[0] == '.' && (!keepsHidden || isDotOrDotDot(name)))
            continue;
        auto type = static_cast<unsigned char>(record[TypeOffset]);
        if (type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = typeFromMode(status.st_mode);
            // Written back into the record because operator* takes the kind from there.
            record[TypeOffset] = static_cast<char>(type);
        }
        if (type != DT_REG && type != DT_DIR)
            continue;
        if (kept != static_cast<std::size_t>(record - buffer.data()))
            std::memmove(buffer.data() + kept, record, length);
        kept += length;
    }
    return kept;
}
