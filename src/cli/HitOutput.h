#pragma once

#include "run/HitRun.h"
#include "scan/HitFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Writes hits in the format's lines, "--" between groups that do not touch when context is
// asked for. A file that cannot be read again is a problem line on the messages.
class HitOutput final : public HitSink {
public:
    HitOutput(std::FILE* output, std::FILE* messages, const HitFormat& format, HitRun::PathAt pathAt);

    void hits(std::size_t file, const HitBlock& block) override;
    void fileDone(std::size_t file, std::uint64_t hits, HitFinder::Result result) override;
    bool keepGoing() override { return true; }

    // Lines written to the output by others count as written before the next group.
    void wroteElsewhere() { wroteAny = true; }
    bool hasWritten() const { return wroteAny; }
    // A file could not be read again, and a problem line says so.
    bool missedAFile() const { return missed; }

private:
    std::FILE* output;
    std::FILE* messages;
    HitFormat format;
    HitRun::PathAt pathAt;
    bool wroteAny = false;
    bool missed = false;
    std::string line;
};
