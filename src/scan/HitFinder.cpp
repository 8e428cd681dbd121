#include "scan/HitFinder.h"

#include "base/FileDescriptor.h"
#include "base/TextLimit.h"
#include "scan/LineFeeds.h"
#include "scan/LineReader.h"
#include "scan/SearchBuffers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

HitFinder::HitFinder(std::size_t readSize)
    : readSize(std::max<std::size_t>(readSize, 1))
{
}

void HitFinder::setSearch(std::string_view newText, SearchType type, LetterCase letterCase)
{
    newText = newText.substr(0, cutText(newText).size());
    text.assign(newText.substr(0, std::min(newText.size(), SearchTextBufferSize - 1)));
    regex.reset();
    if (type == SearchType::RegularExpression && !text.empty())
        regex = std::make_unique<RegexMatcher>(text, letterCase);
    occurrences.setText(text.data(), text.size(), type, letterCase);
}

void HitFinder::setContext(unsigned linesBefore, unsigned linesAfter)
{
    before = linesBefore;
    after = linesAfter;
}

// As the scanner opens a listed file: without blocking on a FIFO put in its place, and not
// through a link swapped in for it.
HitFinder::Result HitFinder::find(const std::string& path, const std::function<bool(const HitLine&)>& onLine)
{
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    struct stat status;
    if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return Result::NotOpened;
    return findInOpenFile(file.get(), onLine);
}

std::optional<TextPlace> HitFinder::findFirst(const std::string& path)
{
    const unsigned contextBefore = before;
    const unsigned contextAfter = after;
    setContext(0, 0);
    std::optional<TextPlace> first;
    find(path, [&first](const HitLine& line) {
        first = TextPlace{line.number, line.marks.empty() ? 0 : line.marks.front().first,
            line.marks.empty() ? 0 : line.marks.front().second};
        return false;
    });
    setContext(contextBefore, contextAfter);
    return first;
}

// Each span holds whole lines, so that each search sees its lines with their true neighbours.
HitFinder::Result HitFinder::findInOpenFile(int fileHandle, const std::function<bool(const HitLine&)>& onLine)
{
    receiver = &onLine;
    cursorLine = 1;
    lastReported = 0;
    afterLeft = 0;
    tail.clear();
    LineReader lines(bytes, readSize, readSize, std::numeric_limits<std::size_t>::max());
    lines.start(fileHandle, 0, LineReader::End::AtEmptyRead);
    for (std::string_view span; lines.next(span);) {
        searched = span.data();
        if (!searchSpan(span.size(), span.back() != '\n'))
            return Result::Stopped;
    }
    return lines.failed() ? Result::NotOpened : Result::Done;
}

// The span is searched[0, spanEnd): whole lines, the last one ended by the file's end when
// endOfFile, else by a line feed.
bool HitFinder::searchSpan(std::size_t spanEnd, bool endOfFile)
{
    cursor = 0;
    seenLine = {};
    Occurrence pending = nextHit(0, spanEnd);
    while (pending.start != nullptr) {
        const auto at = static_cast<std::size_t>(pending.start - searched);
        const void* feedBefore = at == 0 ? nullptr : memrchr(searched, '\n', at);
        const std::size_t lineStart = feedBefore == nullptr ? 0 : static_cast<const char*>(feedBefore) - searched + 1;
        if (!emitAfter(lineStart, spanEnd) || !emitBefore(lineStart))
            return false;
        advanceTo(lineStart);
        const std::size_t end = lineEnd(at, spanEnd);
        line.marks.clear();
        if (regex) {
            markMatches(lineStart, end);
            pending = nextHit(end + 1, spanEnd);
        } else if (text.empty()) {
            pending = nextHit(end + 1, spanEnd);
        }
        // An occurrence that starts on the line's feed (a text with one) is this line's.
        while (!regex && pending.start != nullptr && static_cast<std::size_t>(pending.start - searched) <= end) {
            mark(pending.start - searched - lineStart, pending.length);
            pending = nextHit(pending.start - searched + 1, spanEnd);
        }
        if (!emitLine(cursorLine, std::string_view(searched + lineStart, end - lineStart), false))
            return false;
        afterLeft = after;
        tail.clear();
        cursor = std::min(end + 1, spanEnd);
        ++cursorLine;
    }
    if (!emitAfter(spanEnd, spanEnd))
        return false;
    if (!endOfFile)
        saveTail(spanEnd);
    return true;
}

// The next accepted occurrence; with an empty text, the start of the next line.
Occurrence HitFinder::nextHit(std::size_t from, std::size_t spanEnd)
{
    if (from >= spanEnd)
        return {};
    if (text.empty())
        return {searched + from, 0};
    if (regex) {
        const std::optional<RegexMatch> found = regex->find(searched + from, searched + spanEnd);
        return found ? Occurrence{searched + from + found->start, found->length} : Occurrence{};
    }
    return occurrences.nextAccepted(searched + from, searched + spanEnd, searched, seenLine);
}

std::size_t HitFinder::lineEnd(std::size_t from, std::size_t spanEnd) const
{
    const void* feed = std::memchr(searched + from, '\n', spanEnd - from);
    return feed == nullptr ? spanEnd : static_cast<const char*>(feed) - searched;
}

// Overlapping and touching occurrences make one mark.
void HitFinder::mark(std::size_t offset, std::size_t length)
{
    auto& marks = line.marks;
    if (!marks.empty() && offset <= marks.back().first + marks.back().second)
        marks.back().second = std::max(marks.back().second, offset + length - marks.back().first);
    else
        marks.emplace_back(offset, length);
}

// The line from lineStart up to its feed at end holds a match; an empty one marks nothing.
void HitFinder::markMatches(std::size_t lineStart, std::size_t end)
{
    regex->matchesInLine(searched + lineStart, searched + end, matches);
    for (const RegexMatch& match : matches) {
        if (match.length > 0)
            mark(match.start, match.length);
    }
}

void HitFinder::advanceTo(std::size_t offset)
{
    cursorLine += countLineFeeds(searched + cursor, searched + offset);
    cursor = offset;
}

bool HitFinder::emitLine(std::uint64_t number, std::string_view lineText, bool isContext)
{
    line.number = number;
    line.text = lineText;
    line.isContext = isContext;
    line.startsGroup = lastReported == 0 || number != lastReported + 1;
    if (isContext)
        line.marks.clear();
    lastReported = number;
    return (*receiver)(line);
}

// The lines after the last hit, up to the line at until, while context is owed.
bool HitFinder::emitAfter(std::size_t until, std::size_t spanEnd)
{
    while (afterLeft > 0 && cursor < until) {
        const std::size_t end = lineEnd(cursor, spanEnd);
        if (!emitLine(cursorLine, std::string_view(searched + cursor, end - cursor), true))
            return false;
        --afterLeft;
        cursor = std::min(end + 1, spanEnd);
        ++cursorLine;
    }
    return true;
}

// Up to `before` unreported lines just before the hit's line, from this span and the one
// before it.
bool HitFinder::emitBefore(std::size_t lineStart)
{
    if (before == 0)
        return true;
    std::vector<std::size_t> starts; // of this span's lines, the nearest first
    std::size_t start = lineStart;
    while (starts.size() < before && start > cursor) {
        const void* feed = start - 1 == 0 ? nullptr : memrchr(searched, '\n', start - 1);
        start = std::max(cursor, feed == nullptr ? std::size_t{0} : static_cast<const char*>(feed) - searched + 1);
        starts.push_back(start);
    }
    const std::uint64_t hitNumber = cursorLine + countLineFeeds(searched + cursor, searched + lineStart);
    std::uint64_t number = hitNumber - starts.size();
    if (cursor == 0) {
        const std::size_t fromTail = std::min<std::size_t>(before - starts.size(), tail.size());
        for (std::size_t i = tail.size() - fromTail; i < tail.size(); ++i) {
            if (!emitLine(tail[i].number, tail[i].text, true))
                return false;
        }
    }
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        const std::size_t end = lineEnd(*it, lineStart);
        if (!emitLine(number++, std::string_view(searched + *it, end - *it), true))
            return false;
    }
    return true;
}

// The last unreported lines of the span, which the next span's first hit may want before it;
// the tail still held is only ever the lines just before this span.
void HitFinder::saveTail(std::size_t spanEnd)
{
    const std::size_t from = cursor;
    advanceTo(spanEnd);
    if (before == 0)
        return;
    std::vector<std::size_t> starts; // the nearest first
    std::size_t start = spanEnd;
    while (starts.size() < before && start > from) {
        const void* feed = start - 1 == from ? nullptr : memrchr(searched + from, '\n', start - 1 - from);
        start = feed == nullptr ? from : static_cast<const char*>(feed) - searched + 1;
        starts.push_back(start);
    }
    std::uint64_t number = cursorLine - starts.size();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
        tail.push_back({number++, std::string(searched + *it, lineEnd(*it, spanEnd) - *it)});
    while (tail.size() > before)
        tail.pop_front();
}
