/*
 * Formats each block of hits line by line into one reused buffer and writes it out, remembering
 * whether anything was written and whether a file was missed.
 */
#include "cli/HitOutput.h"

#include "run/SearchSink.h"

#include <utility>

HitOutput::HitOutput(std::FILE* output, std::FILE* messages, const HitFormat& format, HitRun::PathAt pathAt)
    : output(output)
    , messages(messages)
    , format(format)
    , pathAt(std::move(pathAt))
{
}

void HitOutput::hits(std::size_t file, const HitBlock& block)
{
    const std::string_view path = pathAt(file);
    for (const HitBlock::Line& hit : block.allLines()) {
        line.clear();
        // The first group gets no separator, since nothing precedes it.
        format.append(line, path, hit.number, block.text(hit), hit.isContext, hit.startsGroup && wroteAny);
        wroteAny = true;
        std::fwrite(line.data(), 1, line.size(), output);
    }
}

void HitOutput::fileDone(std::size_t file, std::uint64_t, HitFinder::Result result)
{
    if (result != HitFinder::Result::NotOpened)
        return;
    missed = true;
    // Pushes out the hits so far, so they come before the message when both streams share a
    // terminal.
    std::fflush(output);
    const std::string message = SearchProblem{ScanProblem::Open, std::string(pathAt(file))}.text() + '\n';
    std::fwrite(message.data(), 1, message.size(), messages);
}
