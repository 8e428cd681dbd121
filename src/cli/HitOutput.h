#pragma once

#include "run/HitRun.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Writes hits as grep -H -n does: "PATH:LINE:TEXT" for a hit and "PATH-LINE-TEXT" for a line of
// context, a zero byte after PATH instead of the first separator when asked, and "--" between
// groups that do not touch when context is asked for. A file that cannot be read again is a
// problem line on the messages.
class HitOutput final : public HitSink {
public:
    HitOutput(std::FILE* output, std::FILE* messages, bool zeroAfterPath, bool groups,
        HitRun::PathAt pathAt);

    void hits(std::size_t file, const HitBlock& block) override;
    void fileDone(std::size_t file, std::uint64_t hits, HitFinder::Result result) override;
    bool keepGoing() override { return true; }

private:
    std::FILE* output;
    std::FILE* messages;
    bool zeroAfterPath;
    bool groups;
    HitRun::PathAt pathAt;
    bool wroteAny = false;
    std::string line;
};
