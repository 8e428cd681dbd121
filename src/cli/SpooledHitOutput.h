#pragma once

#include "cli/HitOutput.h"
#include "run/HitSink.h"
#include "run/HitSpool.h"
#include "run/SearchRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

// Writes the hits of the listed files in the list's order: those the spool holds are copied
// from it, adjacent stretches joined into large pieces; the others are found again by a HitRun
// over them alone and written by the HitOutput, between the copies where the list has them.
class SpooledHitOutput final : private HitSink {
public:
    static constexpr std::size_t CopySize = 1024 * 1024;

    SpooledHitOutput(const HitSpool& spool, std::FILE* output, HitOutput& foundAgain, bool groups);

    // Returns the hit lines written. Throws std::system_error when the spool cannot be read.
    std::uint64_t run(const SearchRequest& request, const std::deque<std::string_view>& names);

private:
    void hits(std::size_t file, const HitBlock& block) override;
    void fileDone(std::size_t file, std::uint64_t hits, HitFinder::Result result) override;
    bool keepGoing() override { return true; }

    void copyUpTo(std::size_t file);
    void add(const HitSpool::Segment& segment);
    void writePending();

    const HitSpool& spool;
    std::FILE* output;
    HitOutput& foundAgain;
    const bool groups;
    const std::deque<std::string_view>* names = nullptr;
    std::vector<std::size_t> missing; // the files found again, by their place in the list
    std::size_t next = 0;             // the first file of the list not yet written
    std::uint64_t copiedHits = 0;
    HitSpool::Segment pending{0, 0};
    std::unique_ptr<char[]> copyBuffer;
};
