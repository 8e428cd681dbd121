#include "match/RegexMatcher.h"

#include "base/Ascii.h"
#include "base/Utf8.h"

#include <re2/re2.h>

#include <algorithm>
#include <cstring>

namespace {

// The shortest literal worth finding first: a single byte turns up on too many lines.
constexpr std::size_t LeastLiteral = 2;
// Scratch held beyond this is given back after the search that needed it (a long line's).
constexpr std::size_t KeptScratch = 1024 * 1024;

re2::RE2::Options optionsFor(LetterCase letterCase)
{
    re2::RE2::Options options;
    options.set_log_errors(false);
    options.set_never_nl(true);
    options.set_case_sensitive(letterCase == LetterCase::AsStored);
    return options;
}

// The loops below have inner loops of a fixed count, which the compiler turns into vector code
// also at -O2, and a copy for AVX2 where the processor has it (as FileScanner folds its
// buffer); ThreadSanitizer's builds keep one copy.
constexpr std::size_t Block = 32;

// Most spans are ASCII and need no closer look.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
bool
isAscii(const char* begin, const char* end)
{
    const auto count = static_cast<std::size_t>(end - begin);
    unsigned char bits = 0;
    std::size_t i = 0;
    for (; i + Block <= count; i += Block) {
        for (std::size_t j = 0; j < Block; ++j)
            bits |= static_cast<unsigned char>(begin[i + j]);
        if (bits >= 0x80)
            return false;
    }
    for (; i < count; ++i)
        bits |= static_cast<unsigned char>(begin[i]);
    return bits < 0x80;
}

bool isUtf8(const char* begin, const char* end)
{
    return isAscii(begin, end) || isValidUtf8(std::string_view(begin, end - begin));
}

#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void
foldInto(const char* __restrict from, std::size_t count, char* __restrict to)
{
    std::size_t i = 0;
    for (; i + Block <= count; i += Block) {
        for (std::size_t j = 0; j < Block; ++j)
            to[i + j] = asciiUpper(from[i + j]);
    }
    for (; i < count; ++i)
        to[i] = asciiUpper(from[i]);
}

void foldCopy(const char* begin, const char* end, std::string& into)
{
    const auto length = static_cast<std::size_t>(end - begin);
    if (into.size() < length)
        into.resize(length);
    foldInto(begin, length, into.data());
}

void releaseLarge(std::string& scratch)
{
    if (scratch.capacity() > KeptScratch)
        std::string().swap(scratch);
}

} // namespace

RegexMatcher::RegexMatcher(std::string_view pattern, LetterCase letterCase)
{
    const re2::RE2::Options options = optionsFor(letterCase);
    // Compiled as typed first, so that an error names the user's text only.
    const re2::RE2 asTyped(re2::StringPiece(pattern.data(), pattern.size()), options);
    if (!asTyped.ok()) {
        errorText = asTyped.error();
        return;
    }
    expression = std::make_unique<re2::RE2>("(?m)" + std::string(pattern), options);
    if (!expression->ok()) {
        errorText = expression->error();
        return;
    }
    literal = RegexLiteral::of(pattern, letterCase == LetterCase::Folded);
    if (literal.text.size() < LeastLiteral || literal.matchesAnyByte) {
        literal.text.clear();
        return;
    }
    literalText = literal.text;
    if (literal.ignoresCase)
        std::transform(literalText.begin(), literalText.end(), literalText.begin(), asciiUpper);
    finder.setText(literalText.data(), literalText.size(),
        literal.ignoresCase ? LetterCase::Folded : LetterCase::AsStored);
}

RegexMatcher::~RegexMatcher() = default;

std::optional<RegexMatch> RegexMatcher::find(const char* begin, const char* end)
{
    if (!expression)
        return std::nullopt;
    std::optional<RegexMatch> found = literal.text.empty() ? findInLines(begin, end) : findAfterLiteral(begin, end);
    releaseLarge(folded);
    releaseLarge(widened);
    return found;
}

std::optional<RegexMatch> RegexMatcher::findAfterLiteral(const char* begin, const char* end)
{
    const char* searched = begin;
    if (literal.ignoresCase) {
        foldCopy(begin, end, folded);
        searched = folded.data();
    }
    const char* const searchedEnd = searched + (end - begin);
    for (const char* from = searched;;) {
        const char* const occurrence = finder.find(from, searchedEnd);
        if (occurrence == nullptr)
            return std::nullopt;
        const char* const at = begin + (occurrence - searched);
        const auto* before = static_cast<const char*>(memrchr(begin, '\n', at - begin));
        const char* const lineStart = before == nullptr ? begin : before + 1;
        const auto* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (lineEnd == nullptr)
            lineEnd = end;
        if (const std::optional<RegexMatch> found = findInLine(lineStart, lineEnd)) {
            return RegexMatch{static_cast<std::size_t>(lineStart - begin) + found->start, found->length};
        }
        if (lineEnd == end)
            return std::nullopt;
        from = searched + (lineEnd + 1 - begin);
    }
}

// RE2 runs over the whole span when it is UTF-8 and its line rules keep matches within lines.
std::optional<RegexMatch> RegexMatcher::findInLines(const char* begin, const char* end)
{
    if (literal.matchesAnyByte || literal.anchorsAtTextEnds || !isUtf8(begin, end))
        return findEachLine(begin, end);
    return match(std::string_view(begin, end - begin));
}

std::optional<RegexMatch> RegexMatcher::findEachLine(const char* begin, const char* end)
{
    for (const char* lineStart = begin;;) {
        const auto* lineEnd = static_cast<const char*>(std::memchr(lineStart, '\n', end - lineStart));
        if (lineEnd == nullptr)
            lineEnd = end;
        if (const std::optional<RegexMatch> found = findInLine(lineStart, lineEnd))
            return RegexMatch{static_cast<std::size_t>(lineStart - begin) + found->start, found->length};
        if (lineEnd == end)
            return std::nullopt;
        lineStart = lineEnd + 1;
    }
}

// A Latin-1 line is matched as the UTF-8 of its characters; a match is then counted back in
// the line's bytes, one a character.
void RegexMatcher::widen(const char* begin, const char* end)
{
    widened.clear();
    appendLatin1AsUtf8(widened, std::string_view(begin, end - begin));
}

RegexMatch RegexMatcher::inLineBytes(RegexMatch inWidened) const
{
    const auto characters = [this](std::size_t from, std::size_t to) {
        return static_cast<std::size_t>(std::count_if(widened.begin() + from, widened.begin() + to,
            [](char c) { return !isContinuationByte(c); }));
    };
    return RegexMatch{characters(0, inWidened.start), characters(inWidened.start, inWidened.start + inWidened.length)};
}

std::optional<RegexMatch> RegexMatcher::findInLine(const char* begin, const char* end)
{
    if (isUtf8(begin, end))
        return match(std::string_view(begin, end - begin));
    widen(begin, end);
    const std::optional<RegexMatch> found = match(widened);
    if (!found)
        return std::nullopt;
    return inLineBytes(*found);
}

// Each search starts where the match before it ended, in the whole line, so that "^" and "\b"
// see the true bytes before it; an empty match moves the next search on by a character.
void RegexMatcher::matchesInLine(const char* begin, const char* end, std::vector<RegexMatch>& matches)
{
    matches.clear();
    if (!expression)
        return;
    const bool utf8 = isUtf8(begin, end);
    if (!utf8)
        widen(begin, end);
    const re2::StringPiece whole = utf8 ? re2::StringPiece(begin, end - begin) : re2::StringPiece(widened);
    for (std::size_t from = 0; from <= whole.size();) {
        re2::StringPiece matched;
        if (!expression->Match(whole, from, whole.size(), re2::RE2::UNANCHORED, &matched, 1))
            break;
        const RegexMatch found{static_cast<std::size_t>(matched.data() - whole.data()), matched.size()};
        matches.push_back(utf8 ? found : inLineBytes(found));
        from = found.start + std::max<std::size_t>(found.length, 1);
        while (found.length == 0 && from < whole.size() && isContinuationByte(whole[from]))
            ++from;
    }
    releaseLarge(widened);
}

std::optional<RegexMatch> RegexMatcher::match(std::string_view text) const
{
    re2::StringPiece whole(text.data(), text.size());
    re2::StringPiece matched;
    if (!expression->Match(whole, 0, whole.size(), re2::RE2::UNANCHORED, &matched, 1))
        return std::nullopt;
    return RegexMatch{static_cast<std::size_t>(matched.data() - whole.data()), matched.size()};
}
