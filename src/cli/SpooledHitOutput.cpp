#include "cli/SpooledHitOutput.h"

#include "engine/ReadRetry.h"
#include "run/HitRun.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

SpooledHitOutput::SpooledHitOutput(const HitSpool& spool, std::FILE* output, HitOutput& foundAgain, bool groups)
    : spool(spool)
    , output(output)
    , foundAgain(foundAgain)
    , groups(groups)
{
}

std::uint64_t SpooledHitOutput::run(const SearchRequest& request, const std::deque<std::string_view>& listed)
{
    names = &listed;
    for (std::size_t file = 0; file < listed.size(); ++file) {
        if (!spool.find(listed[file]))
            missing.push_back(file);
    }
    HitRun again;
    const std::uint64_t found = again.run(request, missing.size(),
        [this](std::size_t file) { return (*names)[missing[file]]; }, *this);
    copyUpTo(listed.size());
    writePending();
    return found + copiedHits;
}

void SpooledHitOutput::hits(std::size_t file, const HitBlock& block)
{
    copyUpTo(missing[file]);
    writePending();
    foundAgain.hits(missing[file], block);
}

void SpooledHitOutput::fileDone(std::size_t file, std::uint64_t hits, HitFinder::Result result)
{
    copyUpTo(missing[file]);
    writePending();
    foundAgain.fileDone(missing[file], hits, result);
    next = missing[file] + 1;
}

// Each file's bytes in the spool start with the "--" a file before it would need.
void SpooledHitOutput::copyUpTo(std::size_t file)
{
    for (; next < file; ++next) {
        const HitSpool::Spooled spooled = *spool.find((*names)[next]);
        for (std::size_t i = 0; i < spooled.segmentCount; ++i) {
            HitSpool::Segment segment = spooled.segments[i];
            if (groups && !foundAgain.hasWritten()) {
                segment.offset += static_cast<off_t>(HitFormat::GroupSeparator.size());
                segment.length -= HitFormat::GroupSeparator.size();
            }
            foundAgain.wroteElsewhere();
            add(segment);
        }
        copiedHits += spooled.hits;
    }
}

void SpooledHitOutput::add(const HitSpool::Segment& segment)
{
    if (pending.length > 0 && pending.offset + static_cast<off_t>(pending.length) == segment.offset) {
        pending.length += segment.length;
        return;
    }
    writePending();
    pending = segment;
}

void SpooledHitOutput::writePending()
{
    if (pending.length == 0)
        return;
    if (!copyBuffer)
        copyBuffer = std::make_unique<char[]>(CopySize);
    while (pending.length > 0) {
        const std::size_t ask = std::min(pending.length, CopySize);
        const ssize_t bytesRead = readAt(spool.spoolFile(), copyBuffer.get(), ask, pending.offset);
        if (bytesRead <= 0)
            throw std::system_error(bytesRead < 0 ? errno : EIO, std::generic_category(), "Unable to read the spooled hits");
        std::fwrite(copyBuffer.get(), 1, static_cast<std::size_t>(bytesRead), output);
        pending.offset += bytesRead;
        pending.length -= static_cast<std::size_t>(bytesRead);
    }
}
