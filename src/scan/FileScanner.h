#pragma once

#include "match/OccurrenceTest.h"
#include "match/SearchType.h"
#include "scan/FileLimits.h"
#include "scan/FoundFileHook.h"
#include "scan/SearchBuffers.h"
#include "scan/Utf16Search.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

// OpenDirectory is the walk's: a directory it could not open, so its files went unsearched.
// The last two: a file of ignore rules, or a .git file, left unread for its size.
enum class ScanProblem {
    Open,
    Close,
    OpenDirectory,
    IgnoreFileTooLarge,
    GitFileTooLarge
};

class LineFileSearch;
class RegexMatcher;

// Decides whether one file holds the search text under the search type, reading it in
// overlapping chunks into the one file buffer of the search; a regular expression and a text
// beyond ASCII, whose occurrences depend on their lines, are searched by whole lines
// (LineFileSearch) in a buffer of its own, which a line longer than a chunk makes grow.
class FileScanner {
public:
    // The chunk of the window's buffer; a scanner reads one byte less than its file buffer
    // holds, so the last byte stays zero. Results never depend on the chunk size.
    static constexpr std::size_t ChunkSize = FileDataBufferSize - 1;
    // The most one read asks for until a file has been read up to ProvenBig.
    static constexpr std::size_t MiddlingRead = 64 * 1024;
    static constexpr std::size_t ProvenBig = 512 * 1024;

    // chunkSize is the most one read asks for, at most what the buffer holds less one byte.
    // A smaller one, at least the text's length plus 3 bytes, lets a test reach chunk edges with
    // small files; a larger buffer's lets a big file take fewer reads, after a first read of
    // ChunkSize. Results never depend on it.
    explicit FileScanner(SearchBuffers& buffers, std::size_t chunkSize = ChunkSize);
    ~FileScanner();

    // The text as typed (at most 255 characters); folded a-z -> A-Z into SearchTextBuf when
    // letterCase is Folded. A regular expression that does not compile finds nothing: the
    // front ends refuse it first.
    void setSearch(std::string_view text, SearchType type, LetterCase letterCase);

    // Called between chunks and after each rejected occurrence: the owner pumps its events and
    // answers whether to go on (false = cancelled).
    std::function<bool()> keepGoing;
    std::function<void(ScanProblem, const std::string& fileName)> onProblem; // never thrown
    // On a thread of a run that gives descriptors back, a file that cannot be opened for want
    // of one is tried again after a pause (DescriptorWait) before it counts as unopened.
    bool waitsForDescriptors = false;
    // The search options' limits on the files opened, or null; outlives the scan.
    FileLimits* limits = nullptr;
    // Told of each file containsText finds while it is open, or null; outlives the scan.
    FoundFileHook* whileFound = nullptr;

    // Part of an open file: the occurrences that start from begin (0, or at least 2) up to
    // before end count, judged by the true bytes of the file around them. A big file can so be
    // searched by several scanners at once, each a range of it.
    static constexpr off_t FileEnd = std::numeric_limits<off_t>::max();
    static constexpr off_t UnknownSize = -1;
    struct FileRange {
        int fileHandle;
        off_t fileSize; // when it was opened, or UnknownSize: asked at the first full read
        off_t begin;
        off_t end; // or FileEnd: as far as the file goes
    };
    // Called between chunks when set, with the range still to search: returns where this
    // scanner's range is to end now, from rest.begin up to rest.end. The starts from there on
    // are left to another scanner.
    std::function<off_t(const FileRange& rest)> shareRest;

    // No text and no limit to test: every file counts as found unopened.
    bool listsEveryFile() const { return textLength == 0 && (limits == nullptr || !limits->isActive()); }
    // True when the file counts as found.
    bool containsText(const std::string& fileName);
    // The same for the file name in the open directory (as the walk reports it), reached
    // however long fileName is; fileName names the file in problem reports.
    bool containsText(const std::string& fileName, int directory, const char* name);
    // Whether the file of the last containsText was left out unsearched, as too big or binary:
    // such a file is not counted among the files searched.
    bool leftOutLastFile() const { return leftOutByLimits; }
    // True when an occurrence that starts in the range passes; reports no problem.
    bool rangeContainsText(FileRange range);

private:
    enum class ChunkResult {
        Accepted,
        NotFound,
        Cancelled
    };

    int openFile(int directory, const char* name);
    bool leavesOut(FileRange& range);
    bool learnSize(FileRange& range);
    ChunkResult scanChunk(const char* from, const char* end, const char* fileStart);
    bool mayGoOn() const;
    void report(ScanProblem problem, const std::string& fileName) const;

    SearchBuffers& buffers;
    std::size_t chunkSize; // the most a read asks for
    OccurrenceTest occurrences;
    std::size_t textLength = 0;
    std::unique_ptr<RegexMatcher> regex; // for SearchType::RegularExpression only
    // For a regular expression or a text that is not ASCII, which are searched by whole lines.
    std::unique_ptr<LineFileSearch> lineSearch;
    bool probeInFirstRead = false; // the zero byte test waits for the first read of the file
    Utf16Search utf16{chunkSize};  // for a file that starts with a UTF-16 byte-order mark
    bool notRegular = false;       // the file opened last turned out to be no regular file
    bool leftOutByLimits = false;  // the file opened last was too big or binary
};
