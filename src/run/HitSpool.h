#pragma once

#include "run/SearchRequest.h"
#include "scan/FoundFileHook.h"
#include "scan/HitFormat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/types.h>

// The hits of the files a run finds, found by the scanner that found each file while it holds
// it open, already in the output's lines, and kept in one unlinked temporary file until the
// list's order is known; memory stays a buffer per scanner whatever the output's size.
//
// The threads. Each scanner has a writer of its own (newHook, made before the run), which
// formats into its buffer and, when the buffer is full, writes it at an offset of the file
// reserved by one atomic add: nothing else is shared while the run goes. finish() and find()
// come after the run, on one thread. A file's bytes start with "--" when groups are written,
// as if a file came before it; the copy leaves it out before the first line written.
//
// What fails falls back: with no spool file no hook is made, and a file whose hits could not
// be written or read in full is not found in it, so its hits are to be found again.
class HitSpool {
public:
    static constexpr std::size_t BufferSize = 256 * 1024;

    // A stretch of the spool file holding some of a file's lines.
    struct Segment {
        off_t offset;
        std::size_t length;
    };
    struct Spooled {
        const Segment* segments;
        std::size_t segmentCount;
        std::uint64_t hits; // context not counted
    };

    // The spool file goes into directory, unlinked from the start.
    HitSpool(const SearchRequest& request, const HitFormat& format, const std::string& directory);
    ~HitSpool();
    HitSpool(const HitSpool&) = delete;
    HitSpool& operator=(const HitSpool&) = delete;

    bool isOpen() const { return fileHandle >= 0; }
    int spoolFile() const { return fileHandle; }

    // Before the run, on the calling thread: the hook of one scanner, which the spool owns;
    // null when the spool could not be made.
    FoundFileHook* newHook();
    // After the run: writes out what the writers still hold and indexes the files.
    void finish();
    // After finish: the file's lines in the spool, or nothing when they are to be found again.
    std::optional<Spooled> find(std::string_view path) const;

private:
    class Writer;

    const SearchRequest request;
    const HitFormat format;
    int fileHandle = -1;            // kept by the threads that scan (FoundFileHook::keptDescriptor)
    std::atomic<off_t> spoolEnd{0}; // where the next buffer is written
    std::vector<std::unique_ptr<Writer>> writers;
    std::unordered_map<std::string_view, std::pair<const Writer*, std::size_t>> index; // by finish()
};
