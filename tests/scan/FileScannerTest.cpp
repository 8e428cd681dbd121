/*
 * Writes files into a temporary directory and checks what FileScanner says of them: whether the
 * text is there for each search type, with and without regard to case, and what happens when a
 * buffer is lacking, a file cannot be opened or the scan is cancelled. setSearch() comes first,
 * then containsText() reads the file in overlapping chunks, so much of the code places a text
 * right at the chunk edges. chunkEdges() works out those edges from the scanner's constants and
 * must keep step with the way it reads.
 */
#include "scan/FileScanner.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr std::size_t Chunk = FileScanner::ChunkSize;

// Where chunk 1 starts for a text of the given length.
constexpr std::size_t secondChunkStart(std::size_t textLength)
{
    // The next chunk repeats the last textLength + 2 bytes: room for a text cut off by the end and
    // for a neighbour on each side. For "cat" that is 5 bytes, so chunk 1 starts at Chunk - 5. The
    // sum is unsigned, so textLength + 2 must not exceed Chunk.
    return Chunk - (textLength + 2);
}

// A file of '.' (a non-word byte) with the text at offset and chosen bytes just around it.
std::string textAt(std::size_t size, std::size_t offset, const std::string& text, char before = '.',
    char after = '.')
{
    std::string content(size, '.');
    content.replace(offset, text.size(), text);
    // A text at the very start or end of the file has no neighbour there, and the byte given for
    // that side is not used.
    if (offset > 0)
        content[offset - 1] = before;
    if (offset + text.size() < size)
        content[offset + text.size()] = after;
    return content;
}

class ScannerTest : public ::testing::Test {
protected:
    bool scan(const std::string& content, const std::string& text, SearchType type,
        LetterCase letterCase = LetterCase::AsStored)
    {
        scanner.setSearch(text, type, letterCase);
        return scanner.containsText(write("file", content));
    }

    std::string path(const std::string& name) const { return (directory.path() / name).string(); }

    std::string write(const std::string& name, const std::string& content) const
    {
        const std::string fileName = path(name);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the scanner opens it.
        std::ofstream(fileName, std::ios::binary) << content;
        return fileName;
    }

    TemporaryDirectory directory{"scanner"};
    SearchBuffers buffers = SearchBuffers::allocate();
    FileScanner scanner{buffers};
    std::vector<std::pair<ScanProblem, std::string>> problems;
};

struct ScanCase {
    const char* name;
    std::string content;
    std::string text;
    SearchType type;
    LetterCase letterCase;
    bool found;
};

void PrintTo(const ScanCase& scanCase, std::ostream* out)
{
    *out << scanCase.name;
}

class ScanTableTest : public ScannerTest, public ::testing::WithParamInterface<ScanCase> {
};

// Overlapping occurrences matter in two cases. In "aaa" the first "aa" is followed by a letter and
// rejected, but the one at offset 1 ends the file and counts, so the search must not jump on by
// the length of the text. In "xaaaa" neither "aaa" starts a word: one follows x, the other a.
TEST_P(ScanTableTest, DecidesAsTheSearchTypeSays)
{
    const ScanCase& c = GetParam();
    EXPECT_EQ(scan(c.content, c.text, c.type, c.letterCase), c.found);
}

using enum SearchType;
// In the table, contents with zero bytes are built with their length, as a plain literal would end
// at the first zero. The literal before "cat" is split because c and a are hex digits and would
// join the escape.
constexpr LetterCase Matched = LetterCase::AsStored;
// A text at the first byte of a chunk has its neighbour in the chunk before.
// WordBeforeFirstByteOfSecondChunk puts an x there, which must still count when the second chunk
// is searched.
constexpr LetterCase Ignored = LetterCase::Folded;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ScanTableTest, ::testing::Values(
    ScanCase{"WholeWordBySecondOccurrence", "concat cat.", "cat", WholeWord, Matched, true},
    ScanCase{"WholeWordNotInsideWord", "concat", "cat", WholeWord, Matched, false},
    ScanCase{"WholeWordNotPrefixOfWord", "cats", "cat", WholeWord, Matched, false},
    ScanCase{"StartsWithAtWordStart", "catalog", "cat", StartsWith, Matched, true},
    ScanCase{"StartsWithNotAtWordEnd", "concat", "cat", StartsWith, Matched, false},
    ScanCase{"EndsWithAtWordEnd", "concat", "cat", EndsWith, Matched, true},
    ScanCase{"EndsWithNotAtWordStart", "catalog", "cat", EndsWith, Matched, false},
    ScanCase{"UnderscoreIsNoWordChar", "my_id_x", "id", WholeWord, Matched, true},
    ScanCase{"DigitsAreWordChars", "x100", "10", WholeWord, Matched, false},
    ScanCase{"BoundedByStartAndEndOfFile", "cat", "cat", WholeWord, Matched, true},
    ScanCase{"EndsWithExaminesOverlaps", "aaa", "aa", EndsWith, Matched, true},
    ScanCase{"StartsWithAfterRejectedOverlap", "xaaaa", "aaa", StartsWith, Matched, false},
    ScanCase{"IgnoreCaseFoldsLetters", "a cat", "CAT", AnyOccurrence, Ignored, true},
    ScanCase{"MatchCaseKeepsLetters", "a cat", "CAT", AnyOccurrence, Matched, false},
    ScanCase{"AccentedBytesNotFolded", "caf\xC3\xA9", "CAF\xC3\x89", AnyOccurrence, Ignored, false},
    ScanCase{"AccentedBytesAsStored", "CAF\xC3\xA9", "caf\xC3\xA9", AnyOccurrence, Ignored, true},
    ScanCase{"AccentedByteIsNoWordChar", "\xC3\xA9" "cat\xC3\xA9", "cat", WholeWord, Matched, true},
    ScanCase{"TextAfterZeroByte", std::string("ab\0cd cat", 9), "cat", AnyOccurrence, Matched, true},
    ScanCase{"ZeroByteIsNoWordChar", std::string("\0cat\0", 5), "cat", WholeWord, Matched, true},
    ScanCase{"EmptyFile", "", "cat", AnyOccurrence, Matched, false},
    ScanCase{"TextCrossingFirstChunkEnd", textAt(40000, Chunk - 6, "0123456789"), "0123456789",
        AnyOccurrence, Matched, true},
    ScanCase{"WordBeforeFirstByteOfSecondChunk", textAt(40000, secondChunkStart(3), "cat", 'x'), "cat",
        StartsWith, Matched, false},
    ScanCase{"BlankBeforeFirstByteOfSecondChunk", textAt(40000, secondChunkStart(3), "cat", ' '), "cat",
        StartsWith, Matched, true},
    ScanCase{"WordAfterLastByteOfFullChunk", textAt(40000, Chunk - 3, "cat", '.', 'x'), "cat", EndsWith,
        Matched, false},
    ScanCase{"BlankAfterLastByteOfFullChunk", textAt(40000, Chunk - 3, "cat", '.', ' '), "cat", EndsWith,
        Matched, true},
    ScanCase{"TextEndingAFileOfOneFullChunk", textAt(Chunk, Chunk - 3, "cat", 'x'), "cat", EndsWith,
        Matched, true},
    ScanCase{"TextEndingAFileOfManyChunks", textAt(5 * Chunk, 5 * Chunk - 3, "cat", 'x'), "cat", EndsWith,
        Matched, true},
    ScanCase{"TextOnlyInThirdChunk", textAt(3 * Chunk, 2 * Chunk + 100, "cat", ' ', ' '), "cat",
        WholeWord, Matched, true}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });
// clang-format on

// Where the chunks of a file end and the next ones start, for a buffer of the given size: the
// window's chunk first, each later one twice the one before up to the middling read, and up
// to what the buffer holds once the file has proven big. Of a run of chunks of one size the
// first is kept and the one that reaches ProvenBig, so that every change of size is there,
// and four of the largest.
std::vector<std::size_t> chunkEdges(std::size_t bufferSize, std::size_t textLength)
{
    // These steps must follow the scanner's own. If its chunk sizes change and these do not, the
    // tests can still pass, but no longer look at the edges.
    std::vector<std::size_t> edges;
    std::size_t start = 0;
    // One byte of the buffer is kept back, so the largest chunk is bufferSize - 1.
    std::size_t size = std::min(Chunk, bufferSize - 1);
    std::size_t previous = 0;
    for (int atLargest = 0; atLargest < 4;) {
        // Asks whether the next chunk starts at or past ProvenBig, by the same sum that moves
        // start on below.
        const bool provenNext = start + size - (textLength + 2) >= FileScanner::ProvenBig;
        if (size != previous || (provenNext && start < FileScanner::ProvenBig) || size == bufferSize - 1) {
            // For "ab" the overlap is 4. A first chunk of S bytes gives the edges S and S - 4; if
            // the next one may be 2S long, it starts at S - 4 and gives 3S - 4 and 3S - 8.
            edges.push_back(start + size);
            edges.push_back(start + size - (textLength + 2));
        }
        if (size == bufferSize - 1)
            ++atLargest;
        previous = size;
        start += size - (textLength + 2);
        const std::size_t most = start >= FileScanner::ProvenBig ? bufferSize - 1
                                                                 : std::min(FileScanner::MiddlingRead, bufferSize - 1);
        size = std::max(size, std::min(2 * size, most));
    }
    return edges;
}

// Every position around the chunk edges and a few places inside a chunk, with word and
// non-word neighbours, gives the answer the whole file gives when searched in one piece,
// matching case or not; for the window's buffer and for the larger one of the threads.
class ChunkSizeTest : public ScannerTest, public ::testing::WithParamInterface<std::size_t> {
};

TEST_P(ChunkSizeTest, ResultDoesNotDependOnWhereInTheFileTheTextIs)
{
    // The fixture's scanner was made with the former buffers, so the test builds its own after the
    // exchange.
    buffers = SearchBuffers::allocate(SearchBuffers::allocateWithoutThrowing, GetParam());
    FileScanner sized(buffers, GetParam() - 1);
    const auto scanSized = [&](const std::string& content, const std::string& text, SearchType type,
                               LetterCase letterCase) {
        sized.setSearch(text, type, letterCase);
        return sized.containsText(write("file", content));
    };
    const std::string text = "ab";
    std::vector<std::size_t> places = chunkEdges(GetParam(), text.size());
    places.insert(places.end(), {4096, 8192});
    for (std::size_t place : places) {
        // Nine offsets with four pairs of neighbours, each scanned 8 times, make 288 scans per
        // place. The subtraction is unsigned, so a place must be 4 or more.
        for (std::size_t offset = place - 4; offset <= place + 4; ++offset) {
            for (char before : {'x', ' '}) {
                for (char after : {'x', ' '}) {
                    // The 4096 bytes after the place let the text and its neighbour fit at every
                    // offset and carry the file on past the edge.
                    const std::string content = textAt(place + 4096, offset, text, before, after);
                    const bool boundedBefore = before == ' ';
                    const bool boundedAfter = after == ' ';
                    SCOPED_TRACE(testing::Message() << "offset " << offset << " before '" << before
                                                    << "' after '" << after << "'");
                    for (const LetterCase letterCase : {Matched, Ignored}) {
                        // The file holds "ab" in both rounds; searching for "AB" can succeed only
                        // by folding.
                        const std::string typed = letterCase == Matched ? text : "AB";
                        EXPECT_TRUE(scanSized(content, typed, AnyOccurrence, letterCase));
                        EXPECT_EQ(scanSized(content, typed, WholeWord, letterCase), boundedBefore && boundedAfter);
                        EXPECT_EQ(scanSized(content, typed, StartsWith, letterCase), boundedBefore);
                        EXPECT_EQ(scanSized(content, typed, EndsWith, letterCase), boundedAfter);
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChunkSizeTest, ::testing::Values(FileDataBufferSize, LargeFileBufferSize));

TEST_F(ScannerTest, FoldsTheTextIntoTheSearchBufferWhenIgnoringCase)
{
    scanner.setSearch("ab\xC3\xA9z_9", AnyOccurrence, Ignored);
    EXPECT_STREQ(buffers.SearchTextBuf.get(), "AB\xC3\xA9Z_9");
    // A shorter text after a longer one: the rest of the old text must not show behind it.
    scanner.setSearch("ab", AnyOccurrence, Matched);
    EXPECT_STREQ(buffers.SearchTextBuf.get(), "ab");
}

TEST_F(ScannerTest, EmptyTextIsFoundWithoutOpeningTheFile)
{
    scanner.onProblem = [this](ScanProblem problem, const std::string& name) { problems.emplace_back(problem, name); };
    scanner.setSearch("", WholeWord, Matched);
    EXPECT_TRUE(scanner.containsText(path("missing")));
    EXPECT_TRUE(problems.empty());
}

TEST_F(ScannerTest, MissingBufferCountsAsNotFound)
{
    const std::string fileName = write("file", "cat");
    for (SearchBufferKind missing : {SearchBufferKind::FileName, SearchBufferKind::SearchText,
             SearchBufferKind::FileData}) {
        // Gives null for one kind of buffer and real memory for the others. The scanner must then
        // answer false even though the file holds the text, and report no problem with the file.
        SearchBuffers partial = SearchBuffers::allocate([missing](SearchBufferKind kind, std::size_t size) {
            return kind == missing ? nullptr : std::make_unique<char[]>(size);
        });
        FileScanner partialScanner(partial);
        partialScanner.onProblem = [this](ScanProblem problem, const std::string& name) {
            problems.emplace_back(problem, name);
        };
        partialScanner.setSearch("cat", AnyOccurrence, Matched);
        EXPECT_FALSE(partialScanner.containsText(fileName)) << static_cast<int>(missing);
    }
    EXPECT_TRUE(problems.empty());
}

TEST_F(ScannerTest, FileThatCannotBeOpenedIsReportedAndNotFound)
{
    const std::string fifo = path("fifo");
    // Opening a fifo for reading normally waits for a writer, so a scanner that did this would
    // hang here instead of failing the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string subdirectory = path("subdirectory");
    std::filesystem::create_directory(subdirectory);
    scanner.onProblem = [this](ScanProblem problem, const std::string& name) { problems.emplace_back(problem, name); };
    scanner.setSearch("cat", AnyOccurrence, Matched);

    std::vector<std::string> names{path("missing"), fifo, subdirectory};
    // A device without end: every read fills the request.
    if (std::filesystem::exists("/dev/zero"))
        names.push_back("/dev/zero");
    for (const std::string& name : names) {
        problems.clear();
        EXPECT_FALSE(scanner.containsText(name)) << name;
        EXPECT_EQ(problems, (std::vector<std::pair<ScanProblem, std::string>>{{ScanProblem::Open, name}}));
    }
}

TEST_F(ScannerTest, CancelBetweenChunksStopsReading)
{
    const std::string fileName = write("big", textAt(10 * Chunk, 10 * Chunk - 3, "cat"));
    int checks = 0;
    // The third question gets the "no", while the text stands at the very end of ten chunks, so
    // the answer is false although the file holds it.
    scanner.keepGoing = [&checks] { return ++checks < 3; };
    scanner.setSearch("cat", AnyOccurrence, Matched);
    EXPECT_FALSE(scanner.containsText(fileName));
    EXPECT_EQ(checks, 3);
}

TEST_F(ScannerTest, CancelAfterRejectedOccurrenceStopsTheScan)
{
    const std::string fileName = write("file", "xcat xcat cat");
    int checks = 0;
    scanner.keepGoing = [&checks] { return ++checks < 2; };
    scanner.setSearch("cat", StartsWith, Matched);
    EXPECT_FALSE(scanner.containsText(fileName));
    EXPECT_EQ(checks, 2);

    // The same search, not set again, now reaches the third "cat", which follows a blank. So the
    // false above came from the cancel and not from the contents, and the scanner can be used
    // again after it.
    scanner.keepGoing = [] { return true; };
    EXPECT_TRUE(scanner.containsText(fileName));
}

TEST(SearchTypeTest, FromDropDownIndex)
{
    EXPECT_EQ(searchTypeFromIndex(0), SearchType::AnyOccurrence);
    EXPECT_EQ(searchTypeFromIndex(1), SearchType::WholeWord);
    EXPECT_EQ(searchTypeFromIndex(2), SearchType::StartsWith);
    EXPECT_EQ(searchTypeFromIndex(3), SearchType::EndsWith);
    // Indices that name no entry, below or above the range, are not refused but give EndsWith as
    // well.
    EXPECT_EQ(searchTypeFromIndex(-1), SearchType::EndsWith);
    EXPECT_EQ(searchTypeFromIndex(7), SearchType::EndsWith);
}

} // namespace
