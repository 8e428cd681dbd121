#pragma once

#include "cli/HitOutput.h"
#include "run/HitSink.h"
#include "run/HitSpool.h"
#include "run/SearchRequest.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Writes the hits of the listed files in the list's order: those the spool holds are copied
// from it, the others are found again by a HitRun over them alone and written by the
// HitOutput, between the copies where the list has them.
//
// The spool holds a directory's files near one another, each scanner's in a stretch of its
// own, while the list takes them in its order: the spool is read in windows kept for a while,
// so that the files of a directory cost a few large reads, not one small read each. The copies
// are gathered into large writes.
class SpooledHitOutput final : private HitSink {
public:
    static constexpr std::size_t WindowSize = 64 * 1024;
    static constexpr std::size_t Windows = 64;
    static constexpr std::size_t WriteSize = 64 * 1024;

    SpooledHitOutput(const HitSpool& spool, std::FILE* output, HitOutput& foundAgain, bool groups);

    // Returns the hit lines written. Throws std::system_error when the spool cannot be read.
    std::uint64_t run(const SearchRequest& request, const std::deque<std::string_view>& names);

private:
    struct Window {
        off_t start = -1; // in the spool file; -1 for none
        std::size_t length = 0;
        std::uint64_t lastUse = 0;
        std::unique_ptr<char[]> bytes;
    };

    void hits(std::size_t file, const HitBlock& block) override;
    void fileDone(std::size_t file, std::uint64_t hits, HitFinder::Result result) override;
    bool keepGoing() override { return true; }

    void copyUpTo(std::size_t file);
    void copy(HitSpool::Segment segment);
    const Window& windowAt(off_t offset);
    void writeGathered();

    const HitSpool& spool;
    std::FILE* output;
    HitOutput& foundAgain;
    const bool groups;
    std::vector<std::optional<HitSpool::Spooled>> listed; // by the files' place in the list
    std::vector<std::size_t> missing;                     // the files found again, by their place in the list
    std::size_t next = 0;                                 // the first file of the list not yet written
    std::uint64_t copiedHits = 0;
    std::array<Window, Windows> windows;
    std::uint64_t uses = 0;
    std::unique_ptr<char[]> gathered;
    std::size_t gatheredLength = 0;
};
