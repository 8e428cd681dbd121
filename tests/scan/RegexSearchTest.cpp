#include "match/RegexMatcher.h"
#include "scan/FileLimits.h"
#include "scan/FileScanner.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t Chunk = FileScanner::ChunkSize;

// Small files for the line rules and the two encodings, and big ones whose matches sit at the
// window's chunk edges, at the first and the last byte, or on a line longer than any chunk.
std::vector<std::pair<std::string, std::string>> fixtures()
{
    std::string atEdge(2 * Chunk, '.');
    for (std::size_t line = 80; line < atEdge.size(); line += 81)
        atEdge[line] = '\n';
    atEdge.replace(Chunk - 4, 9, "0x1234abc");
    atEdge[Chunk + 5] = '\n';
    std::string longLine;
    while (longLine.size() < 3 * Chunk)
        longLine += "abc ";
    longLine += "needle!abc";
    return {
        {"anchors.txt", "first line\n  indented\n\nlast line"},
        {"code.c", "#define PM_RESUME 1\nspin_lock_irqsave(&lock, flags);\n"
                   "static struct file_operations fops = {0};\nint x = 0x1234abcd;\n"
                   "/* Copyright (C) 2024 for Linux */\n"},
        {"upper.h", "#define USB_DEBUG 1\nCOPYRIGHT FOR THE LINUX KERNEL\nnot_a_debug\n"},
        {"utf8.txt", "na\xC3\xAFve caf\xC3\xA9\n\xC3\x89T\xC3\x89\nKelvin: \xE2\x84\xAA\nlong \xC5\xBF\n"},
        {"latin1.txt", "caf\xE9 cr\xE8me\n\xC9T\xC9\n"},
        {"mixed.txt", "plain ascii\ncaf\xE9\n\xC3\xA9t\xC3\xA9\n"},
        {"empty.txt", ""},
        {"blank.txt", "\n\n"},
        {"crlf.txt", "one\r\ntwo\r\n"},
        {"nolf.txt", "abc\ndef"},
        {"zero.bin", std::string("ab\0cd\nxy\0\0z", 12)},
        {"edge.txt", atEdge},
        {"first.txt", "zz9" + std::string(Chunk + 100, ' ')},
        {"last.txt", std::string(Chunk + 100, ' ') + "abc123456"},
        {"long.txt", longLine},
    };
}

// The reference's answers for each fixture: matching case, ignoring case.
std::vector<std::string> referenceAnswers(const std::string& pattern, const std::vector<std::string>& paths)
{
    std::string command = std::string(PYTHON3) + " " + REGEX_REFERENCE + " '";
    for (const char c : pattern)
        command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += "'";
    for (const std::string& path : paths)
        command += " " + path;
    std::vector<std::string> answers;
    FILE* const output = popen(command.c_str(), "r");
    if (output == nullptr)
        return answers;
    char line[16];
    while (std::fgets(line, sizeof line, output) != nullptr)
        answers.emplace_back(line, 2);
    pclose(output);
    return answers;
}

class RegexScanTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        for (const auto& [name, content] : fixtures()) {
            paths.push_back((directory.path() / name).string());
            std::ofstream(paths.back(), std::ios::binary) << content;
        }
    }

    // The file searched as a big one is by the threads: cut at `at`, the part from there on
    // searched as a range of its own.
    bool scanSplit(FileScanner& scanner, const std::string& path, off_t at) const
    {
        const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        ::fstat(handle, &status);
        const bool found = scanner.rangeContainsText({handle, status.st_size, 0, at})
            || scanner.rangeContainsText({handle, status.st_size, at, FileScanner::FileEnd});
        ::close(handle);
        return found;
    }

    TemporaryDirectory directory{"regex"};
    std::vector<std::string> paths;
};

// Every fixture gives Python's answer, whatever the chunk size (down to one byte, so that
// every byte is at a chunk edge) and wherever a big file is split between two scanners.
TEST_P(RegexScanTest, FindsWhatTheReferenceFinds)
{
    const std::string pattern = GetParam();
    const std::vector<std::string> answers = referenceAnswers(pattern, paths);
    ASSERT_EQ(answers.size(), paths.size()) << "the reference did not answer: is python3 installed?";
    for (const std::size_t chunkSize : {std::size_t{3}, std::size_t{7}, std::size_t{64}, Chunk}) {
        SearchBuffers buffers = SearchBuffers::allocate();
        FileScanner scanner(buffers, chunkSize);
        for (const LetterCase letterCase : {LetterCase::AsStored, LetterCase::Folded}) {
            scanner.setSearch(pattern, SearchType::RegularExpression, letterCase);
            const std::size_t column = letterCase == LetterCase::AsStored ? 0 : 1;
            for (std::size_t i = 0; i < paths.size(); ++i) {
                SCOPED_TRACE(testing::Message() << paths[i] << " chunk " << chunkSize
                                                << (column == 0 ? " matching case" : " ignoring case"));
                const bool expected = answers[i][column] == '1';
                EXPECT_EQ(scanner.containsText(paths[i]), expected);
                if (chunkSize != Chunk)
                    continue;
                const auto size = static_cast<off_t>(std::filesystem::file_size(paths[i]));
                for (const off_t at : {off_t{1}, off_t{2}, size / 2, size - 1}) {
                    if (at > 0 && at < size) {
                        EXPECT_EQ(scanSplit(scanner, paths[i], at), expected) << "split at " << at;
                    }
                }
            }
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Patterns, RegexScanTest, ::testing::Values(
    "^first", "line$", "^$", "^\\s+indented$", "^last line$", "e\\nl", "t[^x]l", "first.*last",
    "PM_RESUME", "spin_lock_irq(save|restore)", "struct [a-z_]+_operations", "[A-Z]{4,}_DEBUG",
    "0x[0-9a-f]{8}[^0-9a-f]", "(?i)copyright .* linux", "[a-z]+[0-9]{6}", "0x1234abc$",
    "^zz9", "abc123456$", "^abc .*needle!", "needle!abc$",
    "caf.$", "^caf. ", "\xC3\xA9", "\xC3\x89T\xC3\x89", "^.T.$", "^..T..$", "Kelvin: k", "long s$",
    "na.ve", "\\xE9t\\xE9", "(?-i:define PM)", "(?i)Define pm", "^(one|two)$", "one\\r$",
    "ab\\x00cd", "y\\x00+z", "^def$", "c$", "a|xyz", "\\bdef\\b", "\\d{4}",
    "\\A  indented", "first line\\z", "(?-m)^  indented$", "(?i-m)^LAST", "(?-m:^\\s+in)", "(?s-m)d$", "\\A\\s", "d\\z"));
// clang-format on

// A range owns the lines that start in it, whole: each line of a split file is judged once.
TEST(RegexRangeTest, OwnsTheLinesThatStartInIt)
{
    TemporaryDirectory directory{"regex-range"};
    const std::string path = (directory.path() / "lines.txt").string();
    std::ofstream(path, std::ios::binary) << "aaa\nneedle\nzzz";
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    SearchBuffers buffers = SearchBuffers::allocate();
    FileScanner scanner(buffers);
    scanner.setSearch("^needle$", SearchType::RegularExpression, LetterCase::AsStored);
    const auto inRange = [&](off_t begin, off_t end) { return scanner.rangeContainsText({handle, 15, begin, end}); };
    EXPECT_FALSE(inRange(0, 4));
    EXPECT_TRUE(inRange(0, 5));
    EXPECT_TRUE(inRange(4, 5));
    EXPECT_TRUE(inRange(3, 6));
    EXPECT_FALSE(inRange(5, FileScanner::FileEnd));
    EXPECT_FALSE(inRange(11, FileScanner::FileEnd));
    ::close(handle);
}

// The regex search reads its own lines, so the zero byte test reads the file's start for it,
// with the window's buffer and with the threads' larger one.
TEST(RegexRangeTest, BinarySkipLeavesOutBinaryFiles)
{
    TemporaryDirectory directory{"regex-binary"};
    const std::string text = (directory.path() / "text").string();
    const std::string binary = (directory.path() / "binary").string();
    std::ofstream(text, std::ios::binary) << "a needle\n";
    std::ofstream(binary, std::ios::binary) << std::string("\0a needle\n", 10);
    FileLimits limits(0, true);
    for (const std::size_t bufferSize : {FileDataBufferSize, LargeFileBufferSize}) {
        SearchBuffers buffers = SearchBuffers::allocate(SearchBuffers::allocateWithoutThrowing, bufferSize);
        FileScanner scanner(buffers, bufferSize - 1);
        scanner.limits = &limits;
        scanner.setSearch("ne+dle$", SearchType::RegularExpression, LetterCase::AsStored);
        EXPECT_TRUE(scanner.containsText(text));
        EXPECT_FALSE(scanner.containsText(binary)) << "buffer " << bufferSize;
    }
    EXPECT_EQ(limits.binaryCount(), 2u);
}

// Where a match lies, in the bytes of the span: a UTF-8 line counts a character in its bytes,
// a Latin-1 line one byte a character.
struct MatchCase {
    const char* pattern;
    std::string span;
    std::size_t start;
    std::size_t length;
};

class RegexMatchTest : public ::testing::TestWithParam<MatchCase> {
};

TEST_P(RegexMatchTest, TellsWhereTheFirstMatchIs)
{
    const MatchCase& c = GetParam();
    RegexMatcher matcher(c.pattern, LetterCase::AsStored);
    const std::optional<RegexMatch> found = matcher.find(c.span.data(), c.span.data() + c.span.size());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->start, c.start);
    EXPECT_EQ(found->length, c.length);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Spans, RegexMatchTest, ::testing::Values(
    MatchCase{"f.$", "abc\ncaf\xC3\xA9", 6, 3},
    MatchCase{"f.$", "abc\ncaf\xE9", 6, 2},
    MatchCase{"\xC3\xA9+", "x\n\xE9\xE9\xE9!", 2, 3},
    MatchCase{"^c", "abc\ncd", 4, 1},
    MatchCase{"Linux", "linux\nLinux", 6, 5},
    MatchCase{"[a-z]+[0-9]{6}", "12\nab1234567", 3, 8}));
// clang-format on

TEST(RegexMatcherTest, FindsNoMatchAcrossALineFeed)
{
    RegexMatcher matcher("b\\s*c|a.*d", LetterCase::AsStored);
    const std::string span = "ab\ncd";
    EXPECT_FALSE(matcher.find(span.data(), span.data() + span.size()));
}

struct InvalidCase {
    const char* pattern;
    const char* error;
};

class InvalidPatternTest : public ::testing::TestWithParam<InvalidCase> {
};

TEST_P(InvalidPatternTest, NamesTheProblemAndThePlace)
{
    const RegexMatcher matcher(GetParam().pattern, LetterCase::Folded);
    EXPECT_FALSE(matcher.isValid());
    EXPECT_EQ(matcher.error(), GetParam().error);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Patterns, InvalidPatternTest, ::testing::Values(
    InvalidCase{"(abc", "missing ): (abc"},
    InvalidCase{"a)", "unexpected ): a)"},
    InvalidCase{"x[a-", "missing ]: [a-"},
    InvalidCase{"*a", "no argument for repetition operator: *"},
    InvalidCase{"a{2,1}", "invalid repetition size: {2,1}"},
    InvalidCase{"(a)\\1", "invalid escape sequence: \\1"},
    InvalidCase{"(?=a)", "invalid perl operator: (?="}));
// clang-format on

// A backtracking engine would take longer than the universe has; the time is a benchmark's.
TEST(RegexMatcherTest, PathologicalPatternFinishes)
{
    RegexMatcher matcher("(a+)+$", LetterCase::AsStored);
    const std::string span = std::string(1024 * 1024, 'a') + "!";
    EXPECT_FALSE(matcher.find(span.data(), span.data() + span.size()));
}

} // namespace
