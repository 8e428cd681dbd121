#include "cli/HitOutput.h"

#include "run/SearchSink.h"

#include <charconv>
#include <utility>

HitOutput::HitOutput(std::FILE* output, std::FILE* messages, bool zeroAfterPath, bool groups,
    HitRun::PathAt pathAt)
    : output(output)
    , messages(messages)
    , zeroAfterPath(zeroAfterPath)
    , groups(groups)
    , pathAt(std::move(pathAt))
{
}

void HitOutput::hits(std::size_t file, const HitBlock& block)
{
    const std::string_view path = pathAt(file);
    for (const HitBlock::Line& hit : block.allLines()) {
        if (groups && hit.startsGroup && wroteAny)
            std::fwrite("--\n", 1, 3, output);
        wroteAny = true;
        const char separator = hit.isContext ? '-' : ':';
        char number[24];
        const auto end = std::to_chars(number, number + sizeof number, hit.number).ptr;
        line.assign(path);
        line += zeroAfterPath ? '\0' : separator;
        line.append(number, end);
        line += separator;
        line.append(block.text(hit));
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), output);
    }
}

void HitOutput::fileDone(std::size_t file, std::uint64_t, HitFinder::Result result)
{
    if (result != HitFinder::Result::NotOpened)
        return;
    std::fflush(output);
    const std::string message = SearchProblem{ScanProblem::Open, std::string(pathAt(file))}.text() + '\n';
    std::fwrite(message.data(), 1, message.size(), messages);
}
