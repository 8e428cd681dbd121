// FileScanner against the matching rule written out plainly: a file is found when the text
// occurs anywhere (overlapping occurrences included, zero bytes searched like any other) with
// the true bytes of the file around it passing the search type's test; ignoring case folds only
// a-z. A text beyond ASCII counts in its UTF-8 form in a line that is valid UTF-8, in its
// Latin-1 form in any other line (the front ends refuse a text with a line feed). Small chunks put the chunk edges inside the small files a fuzzer makes. A regular
// expression is matched against each line on its own, as one span: the scanner's chunks of
// many lines, cut anywhere, and its split ranges must give that answer.
#include "base/Utf8.h"
#include "match/RegexMatcher.h"
#include "scan/FileScanner.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool isWordByte(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

unsigned char folded(unsigned char byte, bool caseSensitive)
{
    return !caseSensitive && byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
}

bool isAsciiText(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool inUtf8Line(std::string_view file, std::size_t at)
{
    const std::size_t feedBefore = at == 0 ? std::string_view::npos : file.rfind('\n', at - 1);
    const std::size_t start = feedBefore == std::string_view::npos ? 0 : feedBefore + 1;
    const std::size_t end = std::min(file.find('\n', at), file.size());
    return isValidUtf8(file.substr(start, end - start));
}

// inLines: 1 for a UTF-8 line only, 0 for another line only, -1 for any.
bool naiveContainsForm(std::string_view file, std::string_view text, SearchType type, bool caseSensitive, int inLines)
{
    if (text.empty())
        return false;
    for (std::size_t at = 0; at + text.size() <= file.size(); ++at) {
        bool equal = true;
        for (std::size_t i = 0; i < text.size() && equal; ++i)
            equal = folded(file[at + i], caseSensitive) == folded(text[i], caseSensitive);
        if (!equal)
            continue;
        const std::size_t after = at + text.size();
        const bool boundedBefore = at == 0 || !isWordByte(file[at - 1]);
        const bool boundedAfter = after == file.size() || !isWordByte(file[after]);
        const bool bounded = type == SearchType::AnyOccurrence || (type == SearchType::WholeWord && boundedBefore && boundedAfter)
            || (type == SearchType::StartsWith && boundedBefore) || (type == SearchType::EndsWith && boundedAfter);
        if (bounded && (inLines < 0 || inUtf8Line(file, at) == (inLines == 1)))
            return true;
    }
    return false;
}

bool naiveContains(std::string_view file, std::string_view text, SearchType type, bool caseSensitive)
{
    if (text.empty())
        return true;
    if (isAsciiText(text))
        return naiveContainsForm(file, text, type, caseSensitive, -1);
    std::string utf8;
    std::string latin1;
    if (isValidUtf8(text)) {
        utf8 = text;
        appendUtf8AsLatin1(latin1, text);
    } else {
        latin1 = text;
        appendLatin1AsUtf8(utf8, text);
    }
    return naiveContainsForm(file, utf8, type, caseSensitive, 1)
        || naiveContainsForm(file, latin1, type, caseSensitive, 0);
}

bool naiveLineMatches(std::string_view file, std::string_view pattern, bool caseSensitive)
{
    if (pattern.empty())
        return true;
    RegexMatcher matcher(pattern, caseSensitive ? LetterCase::AsStored : LetterCase::Folded);
    if (!matcher.isValid())
        return false;
    for (std::size_t start = 0; start < file.size();) {
        std::size_t end = file.find('\n', start);
        if (end == std::string_view::npos)
            end = file.size();
        if (matcher.find(file.data() + start, file.data() + end))
            return true;
        start = end + 1;
    }
    return false;
}

// One real file, rewritten for each input: the scanner opens names without following links, so
// a memory file's /proc/self/fd link would not do.
struct ScannedFile {
    std::string name = makeName();
    int descriptor = ::open(name.c_str(), O_RDWR | O_CLOEXEC);

    ~ScannedFile() { ::unlink(name.c_str()); }

    static std::string makeName()
    {
        char pattern[] = "/tmp/rummage-scanner-fuzz-XXXXXX";
        const int made = ::mkstemp(pattern);
        if (made < 0)
            __builtin_trap();
        ::close(made);
        return pattern;
    }

    void hold(std::string_view content) const
    {
        if (ftruncate(descriptor, 0) != 0
            || pwrite(descriptor, content.data(), content.size(), 0) != static_cast<ssize_t>(content.size()))
            __builtin_trap();
    }
};

} // namespace

// Input: one byte of options (bits 0-1: search type, bit 2: case sensitive, bit 3: the text is
// a regular expression), one byte of text length, one byte of chunk size beyond the least one,
// the text, then the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ScannedFile file;
    static SearchBuffers buffers = SearchBuffers::allocate();
    if (size < 3)
        return 0;
    const bool isPattern = (data[0] & 8) != 0;
    const auto type = isPattern ? SearchType::RegularExpression : static_cast<SearchType>(data[0] & 3);
    const bool caseSensitive = (data[0] & 4) != 0;
    const std::size_t textLength = std::min<std::size_t>(data[1], size - 3);
    const std::size_t chunkSize = (isPattern ? 1 : textLength + 3) + data[2];
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto text = input.substr(3, textLength);
    const auto content = input.substr(3 + textLength);

    // A file with a UTF-16 mark is searched as its characters, which the naive rules here do
    // not model (the UTF-16 search's and the line reader's tests do).
    if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF"))
        return 0;
    if (!isPattern && !isAsciiText(text) && text.find('\n') != std::string_view::npos)
        return 0;
    file.hold(content);
    FileScanner scanner(buffers, chunkSize);
    scanner.setSearch(text, type, caseSensitive ? LetterCase::AsStored : LetterCase::Folded);
    const bool expected = isPattern ? naiveLineMatches(content, text, caseSensitive)
                                    : naiveContains(content, text, type, caseSensitive);
    if (scanner.containsText(file.name) != expected)
        __builtin_trap();

    // Shared as a worker shares a big file: at the first chunk edge with bytes left, the rest
    // from its middle on goes to another scanner.
    std::vector<FileScanner::FileRange> given;
    scanner.shareRest = [&given](const FileScanner::FileRange& rest) {
        if (!given.empty() || rest.fileSize - rest.begin < 2)
            return rest.end;
        const off_t middle = rest.begin + (rest.fileSize - rest.begin) / 2;
        given.push_back({rest.fileHandle, rest.fileSize, middle, rest.end});
        return middle;
    };
    const auto fileSize = static_cast<off_t>(content.size());
    bool found = scanner.rangeContainsText({file.descriptor, fileSize, 0, FileScanner::FileEnd});
    scanner.shareRest = nullptr;
    if (!given.empty())
        found = scanner.rangeContainsText(given.front()) || found;
    if (found != expected)
        __builtin_trap();
    return 0;
}
