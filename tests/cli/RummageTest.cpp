/*
 * Runs the built command-line program as a child process and checks what it wrote and how it
 * exited. The fixture builds a small tree in a fresh temporary directory, run() sends both outputs
 * to files beside that tree, and listOf() builds the path list to compare with. Many cases are
 * table rows whose options are completed with fixed operands by a parameterised test. Lists are
 * compared as whole strings, so the order of the names counts as much as the names. The spool
 * tests near the end start the program under a changed TMPDIR or a file size limit.
 */
#include "cli/ProgramOutcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A fresh tree per test:
//   a.c "int cat;"   b.txt "catalog"   c.h "the CAT sat"   .hidden "cat"
//   sub/d.cpp "cat"  sub/e.txt "concat"
class RummageTest : public ::testing::Test {
protected:
    RummageTest()
    {
        // mkdtemp writes the chosen name over the six X's, so it needs a modifiable,
        // null-terminated buffer that outlives the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "rummage-cli-XXXXXX").string();
        Root = mkdtemp(pattern.data());
        // The searched tree is one level below Root, so that the captured stdout and stderr files
        // in Root do not turn up in the search.
        Tree = Root / "tree";
        std::filesystem::create_directories(Tree / "sub");
        write("a.c", "int cat;");
        write("b.txt", "catalog");
        write("c.h", "the CAT sat");
        write(".hidden", "cat");
        write("sub/d.cpp", "cat");
        write("sub/e.txt", "concat");
    }
    ~RummageTest() override { std::filesystem::remove_all(Root); }

    // Binary mode and a std::string keep CR LF, null bytes and invalid UTF-8 exactly as given. An
    // existing file is replaced. The stream creates the file but not its folder, so a test creates
    // new folders first.
    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream(Tree / name, std::ios::binary) << content;
    }

    // Starts the program with the given arguments, waits for it and reads back both outputs. A
    // non-empty directory becomes the child's current directory; the test process keeps its own.
    // Here status tells how the run ended, and exited keeps its default of false.
    ProgramOutcome run(std::vector<std::string> arguments, const std::filesystem::path& directory = {}) const
    {
        arguments.insert(arguments.begin(), RUMMAGE_PATH);
        // argv points into the strings of arguments, so that vector must not change from here
        // until the child has been started.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const std::string outputFile = (Root / "stdout").string();
        const std::string messagesFile = (Root / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File actions run in the child in the order they were added: both outputs are opened
        // first, then the directory changes. O_TRUNC matters because a test may call run() several
        // times, and a shorter output would otherwise keep the tail of the one before.
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, messagesFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!directory.empty())
            posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
        pid_t child = 0;
        ProgramOutcome outcome;
        // posix_spawn returns an error number, not -1, so 0 is the success value. On failure the
        // default status of -1 stays, the same value as for a child ended by a signal, and no
        // expected status matches it.
        if (posix_spawn(&child, RUMMAGE_PATH, &actions, nullptr, argv.data(), environ) == 0) {
            int waitStatus = 0;
            waitpid(child, &waitStatus, 0);
            outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        outcome.output = contentOf(outputFile);
        outcome.messages = contentOf(messagesFile);
        return outcome;
    }

    // Gives the output expected for these names: absolute paths in the order given, with the
    // terminator after the last one too. The names are not sorted here, so callers list them in
    // the program's order.
    std::string listOf(const std::vector<std::string>& names, char terminator = '\n') const
    {
        std::string list;
        for (const std::string& name : names)
            list += (Tree / name).string() + terminator;
        return list;
    }

    // Holds the tree and the two captured outputs; the destructor removes it with everything
    // below.
    std::filesystem::path Root;
    std::filesystem::path Tree;
};

struct RunCase {
    const char* name;
    // Put in front of the fixed operands. RummageRunTest adds the text "cat" and the tree, while
    // RummageRegexTest adds the tree alone, so its rows carry their pattern here.
    std::vector<std::string> options;
    // Paths in output order, with a repeat where a file is listed twice: "*.c;a.*" matches a.c by
    // both masks. A size limit of 8 keeps a.c, whose "int cat;" is exactly 8 bytes, and drops c.h
    // with its 11. .hidden also holds "cat" but is missing from these rows, as none passes
    // --hidden.
    std::vector<std::string> found;
};

void PrintTo(const RunCase& runCase, std::ostream* out)
{
    *out << runCase.name;
}

class RummageRunTest : public RummageTest, public ::testing::WithParamInterface<RunCase> {
};

TEST_P(RummageRunTest, ListsWhatTheWindowWouldList)
{
    std::vector<std::string> arguments = GetParam().options;
    arguments.push_back("cat");
    arguments.push_back(Tree.string());
    const ProgramOutcome outcome = run(arguments);
    EXPECT_EQ(outcome.output, listOf(GetParam().found));
    EXPECT_EQ(outcome.messages, "");
    // As with grep, finding nothing is status 1, not an error; NothingFound is the row that
    // reaches it.
    EXPECT_EQ(outcome.status, GetParam().found.empty() ? 1 : 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, RummageRunTest, ::testing::Values(
    RunCase{"AllFilesIgnoringCase", {}, {"a.c", "b.txt", "c.h", "sub/d.cpp", "sub/e.txt"}},
    RunCase{"MatchCase", {"-c"}, {"a.c", "b.txt", "sub/d.cpp", "sub/e.txt"}},
    RunCase{"FileTypeOfTheTable", {"--type=4"}, {"a.c", "c.h", "sub/d.cpp"}},
    RunCase{"MasksOverrideType", {"-t", "4", "-m", "*.txt"}, {"b.txt", "sub/e.txt"}},
    RunCase{"FileMatchingTwoMasksListedTwice", {"--masks=*.c;a.*"}, {"a.c", "a.c"}},
    RunCase{"WholeWord", {"-s", "word"}, {"a.c", "c.h", "sub/d.cpp"}},
    RunCase{"StartsWith", {"--search-type=starts"}, {"a.c", "b.txt", "c.h", "sub/d.cpp"}},
    RunCase{"EndsWith", {"-s", "ends"}, {"a.c", "c.h", "sub/d.cpp", "sub/e.txt"}},
    RunCase{"NoSubdirs", {"-n"}, {"a.c", "b.txt", "c.h"}},
    RunCase{"OneThread", {"-j", "1", "-s", "word"}, {"a.c", "c.h", "sub/d.cpp"}},
    RunCase{"EightThreads", {"--threads=8", "-s", "word"}, {"a.c", "c.h", "sub/d.cpp"}},
    RunCase{"ExcludeRepeatedAndSplit", {"--exclude=*.txt", "--exclude", "c.*;x"}, {"a.c", "sub/d.cpp"}},
    RunCase{"ExcludeDirIgnoringCase", {"--exclude-dir=SUB"}, {"a.c", "b.txt", "c.h"}},
    RunCase{"ExcludeDirWithTrailingSlash", {"--exclude-dir=sub/"}, {"a.c", "b.txt", "c.h"}},
    RunCase{"MasksWithBlanksAround", {"--masks=*.c; *.h "}, {"a.c", "c.h"}},
    RunCase{"ExcludeWithBlanksAround", {"--exclude=x; *.txt"}, {"a.c", "c.h", "sub/d.cpp"}},
    RunCase{"MaxFileSizeZeroIsNoLimit", {"--max-filesize=0"}, {"a.c", "b.txt", "c.h", "sub/d.cpp", "sub/e.txt"}},
    RunCase{"MaxFileSizeKeepsExactlyTheLimit", {"--max-filesize=8"}, {"a.c", "b.txt", "sub/d.cpp", "sub/e.txt"}},
    RunCase{"NothingFound", {"-c", "-s", "word", "-m", "*.txt"}, {}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });
// clang-format on

// The pattern and its options as given, the tree last.
class RummageRegexTest : public RummageTest, public ::testing::WithParamInterface<RunCase> {
};

// Patterns may match anywhere in a line unless anchored. With -c, "c[aA]t\b" finds "concat", but
// not "catalog", where a letter follows the t, nor "the CAT sat", whose C differs in case. "^c.t$"
// leaves just the file whose whole line is "cat".
TEST_P(RummageRegexTest, ListsTheFilesWithAMatchingLine)
{
    std::vector<std::string> arguments = GetParam().options;
    arguments.push_back(Tree.string());
    const ProgramOutcome outcome = run(arguments);
    EXPECT_EQ(outcome.output, listOf(GetParam().found));
    EXPECT_EQ(outcome.messages, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, RummageRegexTest, ::testing::Values(
    RunCase{"WholeLine", {"-s", "regex", "^c.t$"}, {"sub/d.cpp"}},
    RunCase{"MatchCaseWithBoundary", {"-c", "-e", "c[aA]t\\b"}, {"a.c", "sub/d.cpp", "sub/e.txt"}},
    RunCase{"IgnoringCase", {"--regexp=T S"}, {"c.h"}},
    RunCase{"CaseFlagInsidePattern", {"-c", "-e", "(?i)the cat"}, {"c.h"}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(RummageTest, InvalidPatternIsNamedOnOneLine)
{
    const ProgramOutcome outcome = run({"-e", "(cat", Tree.string()});
    // The reason comes first and the pattern last, so the ")" belongs to the message and "(cat" is
    // the text that was passed.
    EXPECT_EQ(outcome.messages, "rummage: invalid regular expression: missing ): (cat\n");
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.status, 2);
}

// Anchors at the ends of the text are those of each line, whether a file is UTF-8 or not: the
// list, the hits and the totals agree.
TEST_F(RummageTest, PatternAnchorsHoldLineByLineInEveryEncoding)
{
    std::filesystem::create_directories(Tree / "anchors");
    write("anchors/latin1.txt", "xa\nb\xE9\n");
    write("anchors/short.txt", "xa\n");
    write("anchors/utf8.txt", "xa\nbx\n");
    const std::string directory = (Tree / "anchors").string();
    for (const char* pattern : {"(?-m)a$", "a\\z", "(?i-m)^X"}) {
        SCOPED_TRACE(pattern);
        const ProgramOutcome list = run({"-e", pattern, directory});
        EXPECT_EQ(list.output, listOf({"anchors/latin1.txt", "anchors/short.txt", "anchors/utf8.txt"}));
        const ProgramOutcome hits = run({"--hits", "--totals", "-e", pattern, directory});
        std::string expected;
        for (const char* name : {"latin1.txt", "short.txt", "utf8.txt"})
            expected += directory + "/" + name + ":1:xa\n";
        EXPECT_EQ(hits.output, expected);
        // One folder, three files and one hit in each; the totals go to standard error, apart from
        // the hits.
        EXPECT_EQ(hits.messages, "Total Dirs: 1\nTotal Files: 3\nTotal Found: 3\nTotal Hits: 3\n");
        EXPECT_EQ(hits.status, 0);
    }
}

// A line that is not UTF-8 is read as Latin-1 by every search type: a Windows-1252 file holds
// the typed characters as the regular expression finds them.
TEST_F(RummageTest, TextBeyondAsciiIsFoundInLatin1LinesAsByTheRegex)
{
    std::filesystem::create_directories(Tree / "accents");
    // An unaccented e must not match the accented one, so this file stays out of the expected
    // list.
    write("accents/ascii.txt", "cafe\n");
    write("accents/latin1.txt", "caf\xE9 noir\n");
    write("accents/utf8.txt", "un caf\xC3\xA9\n");
    const std::string directory = (Tree / "accents").string();
    const std::string expected = listOf({"accents/latin1.txt", "accents/utf8.txt"});
    // The text is passed as UTF-8 (C3 A9) in all three ways of searching, plain, whole word and
    // regular expression, yet it must also find the single byte E9 in the Latin-1 file.
    for (const std::vector<std::string>& search : std::vector<std::vector<std::string>>{
             {"caf\xC3\xA9"}, {"-s", "word", "caf\xC3\xA9"}, {"-e", "caf\xC3\xA9"}}) {
        std::vector<std::string> arguments = search;
        arguments.push_back(directory);
        EXPECT_EQ(run(arguments).output, expected) << search.back();
    }
    // Hits are written with the file's own bytes: the Latin-1 line keeps its E9 and is not
    // converted to UTF-8.
    EXPECT_EQ(run({"--hits", "caf\xC3\xA9", directory}).output,
        directory + "/latin1.txt:1:caf\xE9 noir\n" + directory + "/utf8.txt:1:un caf\xC3\xA9\n");
}

// A match never spans a line end: such a text would list a file without a hit.
TEST_F(RummageTest, TextWithALineFeedIsRefused)
{
    // This file holds the text across its line end, so the refusal cannot be mistaken for a search
    // that simply found nothing.
    write("a.txt", "ox\nfo");
    const ProgramOutcome outcome = run({"--hits", "--totals", "x\nf", Tree.string()});
    EXPECT_EQ(outcome.messages, "rummage: the text holds a line feed; a search matches within one line\n");
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.status, 2);
}

TEST_F(RummageTest, FilesWithAUtf16MarkAreSearchedAsText)
{
    std::filesystem::create_directories(Tree / "utf16");
    // The length is given because the text is full of null bytes, at which a plain C string would
    // end: 2 bytes of mark and 7 characters of 2 bytes make 16. The literal is split after the
    // mark because "\xFEa" would read as one hex escape.
    write("utf16/le.txt", std::string("\xFF\xFE"
                                      "a\0 \0C\0a\0T\0\r\0\n\0",
                              16));
    write("utf16/be.txt", std::string("\xFE\xFF\0c\0a\0t", 8));
    // Here "cat" follows an x inside a word, so a search for word starts leaves this file out. It
    // shows that the characters before a match are decoded too.
    write("utf16/inside.txt", std::string("\xFE\xFF\0x\0c\0a\0t", 10));
    const ProgramOutcome outcome = run({"-s", "starts", "cat", (Tree / "utf16").string()});
    EXPECT_EQ(outcome.output, listOf({"utf16/be.txt", "utf16/le.txt"}));
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(RummageTest, TotalsCountADirectoryOncePerMask)
{
    const ProgramOutcome outcome = run({"--totals", "-t", "4", "cat", Tree.string()});
    EXPECT_EQ(outcome.output, listOf({"a.c", "c.h", "sub/d.cpp"}));
    // Two folders, the tree and sub, are each counted once for each mask of the type: 2 x 3 = 6.
    // Files are not multiplied, since each of the three matches one mask.
    EXPECT_EQ(outcome.messages, "Total Dirs: 6\nTotal Files: 3\nTotal Found: 3\n");
}

TEST_F(RummageTest, TotalsTellWhatTheOptionsLeftOut)
{
    std::filesystem::create_directory(Tree / ".git"); // git reads a .gitignore in a repository only
    write(".gitignore", "*.h\n");
    // The null byte after "cat" makes the file binary for -I; without that option its text would
    // match.
    write("x.bin", std::string("cat\0", 4));
    const ProgramOutcome outcome = run({"--totals", "--gitignore", "-I", "--exclude-dir=sub", "cat", Tree.string()});
    EXPECT_EQ(outcome.output, listOf({"a.c", "b.txt"}));
    // The folder is sub, the binary file x.bin and the ignored one c.h. The three hidden names are
    // .hidden, .gitignore and .git, so a hidden folder counts as one name. The files inside sub
    // appear in no count, as the folder is not entered.
    EXPECT_EQ(outcome.messages, "Total Dirs: 1\nTotal Files: 2\nTotal Found: 2\n"
                                "Excluded: 1 folders, 0 files, 0 too big, 1 binary, 1 ignored, 3 hidden\n");
}

// A name that begins with "." is searched with --hidden only, whatever the masks; what it left
// out is counted with the other options.
TEST_F(RummageTest, HiddenNamesAreSearchedWithHiddenOnly)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> listed;
        // The whole last line of the totals. With --hidden the part about hidden names is missing
        // altogether, rather than shown as 0.
        std::string excluded;
    };
    const std::string Nothing = "0 folders, 0 files, 0 too big, 0 binary, 0 ignored";
    // --exclude=*.o matches nothing in the tree. It is there to bring out the "Excluded" line,
    // which a run without such options does not print, as TotalsCountADirectoryOncePerMask shows.
    // The third row names .hidden in a mask and still lists nothing.
    const std::vector<Case> cases{
        {{"--hidden"}, {".hidden", "a.c", "b.txt", "c.h"}, "Excluded: " + Nothing + "\n"},
        {{"--exclude=*.o"}, {"a.c", "b.txt", "c.h"}, "Excluded: " + Nothing + ", 1 hidden\n"},
        {{"-m", ".hidden", "--exclude=*.o"}, {}, "Excluded: " + Nothing + ", 1 hidden\n"},
        {{"-m", ".hidden", "--hidden"}, {".hidden"}, "Excluded: " + Nothing + "\n"},
    };
    for (const Case& given : cases) {
        std::vector<std::string> arguments = given.arguments;
        // -n keeps the search in the top folder, which fixes "Total Dirs" at 1 for these
        // single-mask rows.
        arguments.insert(arguments.end(), {"--totals", "-n", "cat", Tree.string()});
        const ProgramOutcome outcome = run(arguments);
        SCOPED_TRACE(given.arguments.front());
        EXPECT_EQ(outcome.output, listOf(given.listed));
        // One number serves for both files and found, because each file searched in these rows
        // holds "cat".
        const std::string count = std::to_string(given.listed.size());
        EXPECT_EQ(outcome.messages, "Total Dirs: 1\nTotal Files: " + count + "\nTotal Found: " + count + "\n" + given.excluded);
    }
}

// As git only warns of an ignore file too large to follow, so does the search: every file was
// searched, so the status says whether one was found.
TEST_F(RummageTest, IgnoreFileTooLargeIsToldWithoutTrouble)
{
    std::filesystem::create_directory(Tree / ".git");
    write(".gitignore", "*.h\n");
    // Growing the file fills it with null bytes up to 200 MiB, well past the 100 MB in the
    // message, without writing them from here. The "*.h" rule stays at its start, so c.h in the
    // list shows that the file was not followed.
    std::filesystem::resize_file(Tree / ".gitignore", std::uintmax_t(200) << 20);
    const ProgramOutcome outcome = run({"--gitignore", "cat", Tree.string()});
    EXPECT_EQ(outcome.output, listOf({"a.c", "b.txt", "c.h", "sub/d.cpp", "sub/e.txt"}));
    EXPECT_EQ(outcome.messages, "Ignore file of 100 MB or more, not followed : " + (Tree / ".gitignore").string() + '\n');
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(RummageTest, EmptyTextListsEveryFileWithoutReadingIt)
{
    const ProgramOutcome outcome = run({"--totals", "-m", "*.txt", "", Tree.string()});
    EXPECT_EQ(outcome.output, listOf({"b.txt", "sub/e.txt"}));
    // One mask over the tree and sub gives 2 folders, and an empty text counts both matching files
    // as found.
    EXPECT_EQ(outcome.messages, "Total Dirs: 2\nTotal Files: 2\nTotal Found: 2\n");
}

TEST_F(RummageTest, NullEndsEachName)
{
    // -c leaves out c.h and -n leaves out sub. The null replaces the line feed, and the last name
    // has one too.
    EXPECT_EQ(run({"-0", "-n", "-c", "cat", Tree.string()}).output, listOf({"a.c", "b.txt"}, '\0'));
}

TEST_F(RummageTest, DirectoryIsMadeAbsoluteAndDefaultsToTheCurrentOne)
{
    // Without a directory operand the search starts in the child's current directory, here Tree,
    // and the listed paths are absolute all the same.
    EXPECT_EQ(run({"-m", "*.txt", "cat"}, Tree).output, listOf({"b.txt", "sub/e.txt"}));
    // A relative operand is resolved against the current directory and its ".." is folded away:
    // "tree/sub/../" from Root is Tree, and the listed paths show no trace of sub.
    EXPECT_EQ(run({"-m", "*.txt", "cat", "tree/sub/../"}, Root).output, listOf({"b.txt", "sub/e.txt"}));
}

TEST_F(RummageTest, NamesKeepTheirCaseAndSortIgnoringIt)
{
    // This stands beside the fixture's b.txt as a second file, so the test needs a file system
    // that tells case apart.
    write("B.txt", "cat");
    write("a.TXT", "cat");
    // The mask matches a.TXT in spite of its case. B.txt and b.txt are equal when case is ignored,
    // so bytes decide and the capital comes first.
    EXPECT_EQ(run({"-n", "-m", "*.txt", "cat", Tree.string()}).output, listOf({"a.TXT", "B.txt", "b.txt"}));
}

struct UsageCase {
    const char* name;
    // "TREE" stands for the tree's path, which is not known here: the table is built before a
    // fixture creates its directory.
    std::vector<std::string> arguments;
    // Left empty, the row is still held to the "rummage: " prefix, a single line and status 2.
    std::string message = ""; // the whole line, where a case checks it
};

void PrintTo(const UsageCase& usageCase, std::ostream* out)
{
    *out << usageCase.name;
}

class RummageUsageTest : public RummageTest, public ::testing::WithParamInterface<UsageCase> {
};

TEST_P(RummageUsageTest, RefusesWithOneLineAndStatusTwo)
{
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        // Only an argument that is exactly "TREE" is replaced, so a row can use the word inside a
        // longer argument.
        if (argument == "TREE")
            argument = Tree.string();
    }
    const ProgramOutcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "");
    EXPECT_TRUE(outcome.messages.starts_with("rummage: ")) << outcome.messages;
    // Counting line feeds rejects both a message spread over several lines and one that lacks its
    // final line feed.
    EXPECT_EQ(std::count(outcome.messages.begin(), outcome.messages.end(), '\n'), 1) << outcome.messages;
    if (!GetParam().message.empty()) {
        EXPECT_EQ(outcome.messages, GetParam().message);
    }
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Errors, RummageUsageTest, ::testing::Values(
    UsageCase{"MissingText", {}},
    UsageCase{"UnknownOption", {"-x", "cat", "TREE"}},
    UsageCase{"UnknownLongOption", {"--colour", "cat", "TREE"}},
    UsageCase{"TypeOutOfRange", {"-t", "10", "cat", "TREE"}},
    UsageCase{"TypeNotANumber", {"--type=one", "cat", "TREE"}},
    UsageCase{"TypeWithoutValue", {"cat", "TREE", "-t"}},
    UsageCase{"BadSearchType", {"-s", "whole", "cat", "TREE"}},
    UsageCase{"TooManyOperands", {"cat", "TREE", "TREE"}},
    UsageCase{"InvalidPattern", {"-s", "regex", "a**", "TREE"}},
    UsageCase{"TextWithALineFeed", {"x\nf", "TREE"}},
    UsageCase{"PatternWithALineFeed", {"-e", "x\nf", "TREE"}},
    UsageCase{"PatternAndTwoOperands", {"-e", "cat", "TREE", "TREE"}},
    UsageCase{"NoThreads", {"-j", "0", "cat", "TREE"}},
    UsageCase{"ThreadsNotANumber", {"--threads=all", "cat", "TREE"}},
    UsageCase{"SizeWithUnknownUnit", {"--max-filesize=1T", "cat", "TREE"}},
    UsageCase{"SizeWithAFraction", {"--max-filesize=1.5M", "cat", "TREE"},
        "rummage: invalid size '1.5M' (expected digits, optionally followed by K, M or G)\n"},
    UsageCase{"ExcludeDirPath", {"--exclude-dir=x;t/sub", "cat", "TREE"},
        "rummage: invalid folder mask 't/sub' (expected a folder's name, not a path)\n"},
    UsageCase{"ExcludeWithoutValue", {"cat", "TREE", "--exclude"}},
    UsageCase{"TextOf256Characters", {repeated("\xC3\xA9", 256), "TREE"}},
    UsageCase{"MissingDirectory", {"cat", "/nonexistent/rummage-test"}},
    UsageCase{"ContextNotANumber", {"-C", "two", "cat", "TREE"}, "rummage: invalid line count 'two' for '-C'\n"},
    UsageCase{"ContextNegative", {"--after-context=-1", "cat", "TREE"},
        "rummage: invalid line count '-1' for '--after-context'\n"},
    UsageCase{"ContextJoinedToItsLetter", {"-cB-1", "cat", "TREE"}, "rummage: invalid line count '-1' for '-B'\n"},
    UsageCase{"ContextWithoutValue", {"cat", "TREE", "-B"}, "rummage: option '-B' needs a value\n"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });
// clang-format on

struct HitsCase {
    const char* name;
    std::vector<std::string> options;
    std::string output; // F and G stand for the two files' paths
    std::string messages = "";
};

void PrintTo(const HitsCase& hitsCase, std::ostream* out)
{
    *out << hitsCase.name;
}

class RummageHitsTest : public RummageTest, public ::testing::WithParamInterface<HitsCase> {
};

// Two files in the list's order: "many" with hits on lines 1 and 5, "next" with a CRLF line 1
// and a last line without a line feed.
TEST_P(RummageHitsTest, WritesLinesAsGrepDoes)
{
    std::filesystem::create_directories(Tree / "hits");
    write("hits/many.txt", "cat\nx\ny\nz\ncat\n");
    // The hit keeps its CR LF in the output, while "end", shown as context, gets the line feed
    // that the file lacks.
    write("hits/next.txt", "cat\r\nend");
    std::vector<std::string> arguments = GetParam().options;
    arguments.insert(arguments.end(), {"-c", "-s", "word", "cat", (Tree / "hits").string()});
    const ProgramOutcome outcome = run(arguments);
    std::string expected;
    // Each capital F or G is replaced wherever it stands, so neither letter can appear in a row's
    // expected text for another purpose.
    for (const char c : GetParam().output) {
        if (c == 'F' || c == 'G')
            expected += (Tree / "hits" / (c == 'F' ? "many.txt" : "next.txt")).string();
        else
            expected += c;
    }
    EXPECT_EQ(outcome.output, expected);
    EXPECT_EQ(outcome.messages, GetParam().messages);
    EXPECT_EQ(outcome.status, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, RummageHitsTest, ::testing::Values(
    HitsCase{"Hits", {"--hits"}, "F:1:cat\nF:5:cat\nG:1:cat\r\n"},
    HitsCase{"OneThread", {"--hits", "-j1"}, "F:1:cat\nF:5:cat\nG:1:cat\r\n"},
    HitsCase{"ZeroAfterPath", {"--hits", "-0"}, std::string("F\0" "1:cat\nF\0" "5:cat\nG\0" "1:cat\r\n", 25)},
    HitsCase{"Context", {"-C1"}, "F:1:cat\nF-2-x\n--\nF-4-z\nF:5:cat\n--\nG:1:cat\r\nG-2-end\n"},
    HitsCase{"AfterWinsOverContext", {"--after-context=0", "--context=1"}, "F:1:cat\n--\nF-4-z\nF:5:cat\n--\nG:1:cat\r\n"},
    HitsCase{"BeforeTouches", {"--before-context=3"}, "F:1:cat\nF-2-x\nF-3-y\nF-4-z\nF:5:cat\n--\nG:1:cat\r\n"},
    HitsCase{"Totals", {"--hits", "--totals"}, "F:1:cat\nF:5:cat\nG:1:cat\r\n",
        "Total Dirs: 1\nTotal Files: 2\nTotal Found: 2\nTotal Hits: 3\n"}),
    [](const ::testing::TestParamInfo<HitsCase>& info) { return std::string(info.param.name); });
// clang-format on

struct SpoolCase {
    const char* name;
    std::vector<std::string> options;
};

void PrintTo(const SpoolCase& spoolCase, std::ostream* out)
{
    *out << spoolCase.name;
}

// Starts the same --hits search under conditions that differ in where, and how far, the program
// can write temporary files. The row's options choose the number of threads and the form of the
// output.
class RummageSpoolTest : public RummageTest, public ::testing::WithParamInterface<SpoolCase> {
protected:
    // The output with TMPDIR set to directory for the run.
    ProgramOutcome runWithTemporaryDirectory(const std::filesystem::path& directory)
    {
        const char* const saved = std::getenv("TMPDIR");
        // The value is copied because setenv may overwrite or free the storage that getenv's
        // pointer refers to. Afterwards saved is only compared with null, to tell an unset
        // variable from an empty one.
        const std::string kept = saved != nullptr ? saved : "";
        ::setenv("TMPDIR", directory.c_str(), 1);
        std::vector<std::string> arguments = GetParam().options;
        arguments.insert(arguments.end(), {"--hits", "key", Tree.string()});
        // run() hands the child the current environment, so the variable has to be set around this
        // call. It is put back afterwards because temp_directory_path(), used by the fixture and
        // by the test below, reads TMPDIR as well.
        ProgramOutcome outcome = run(arguments);
        if (saved != nullptr)
            ::setenv("TMPDIR", kept.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        return outcome;
    }

    // The output through a pipe, with every file the program writes limited to limit bytes (its
    // signal ignored, so that a write past it fails as on a full disk): the spool fills while
    // the output goes on.
    ProgramOutcome runWithFileSizeLimit(rlim_t limit)
    {
        std::vector<std::string> arguments = GetParam().options;
        arguments.insert(arguments.begin(), RUMMAGE_PATH);
        arguments.insert(arguments.end(), {"--hits", "key", Tree.string()});
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // The size limit applies to regular files and not to pipes, so the output can grow past it
        // while temporary files cannot.
        int output[2];
        if (::pipe(output) != 0)
            return {};
        // posix_spawn has no way to set a resource limit, hence fork. The argument list is
        // complete before it, which leaves the child just a few system calls until execv. Status
        // 127 tells that the setup or the start failed.
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit lowered{limit, limit};
            // An ignored signal stays ignored across execv. Without this, a write past the limit
            // would end the program by SIGXFSZ instead of returning an error to it.
            if (::dup2(output[1], 1) < 0 || ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &lowered) != 0)
                ::_exit(127);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(output[1]);
        ProgramOutcome outcome;
        char buffer[65536];
        // The pipe is emptied before waitpid, because a child blocked on a full pipe would never
        // exit. read returns 0 once no write end is open, which is why the parent has closed its
        // own copy first.
        for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
            outcome.output.append(buffer, static_cast<std::size_t>(got));
        ::close(output[0]);
        int waitStatus = 0;
        if (child > 0 && ::waitpid(child, &waitStatus, 0) == child && WIFEXITED(waitStatus))
            outcome.status = WEXITSTATUS(waitStatus);
        return outcome;
    }
};

// Folders of files whose names differ in case, hits near their starts and ends, and a file
// whose lines fill several of the spool's buffers. Where no spool can be made, the hits are
// found again after the run: the output is the same byte for byte.
TEST_P(RummageSpoolTest, SpoolOrNoneWritesTheSame)
{
    for (const char* folder : {"one", "Two", "three/deep"}) {
        std::filesystem::create_directories(Tree / folder);
        for (int file = 0; file < 12; ++file) {
            std::string text;
            // Two/n5.txt gets 40000 lines and the other files 1 to 12. One line in four holds
            // "key", and so does the last, which puts about 10000 hits in that one file.
            const int lines = std::string_view(folder) == "Two" && file == 5 ? 40000 : file + 1;
            for (int line = 0; line < lines; ++line)
                text += line % 4 == 0 || line == lines - 1 ? "a key " + std::to_string(line) + "\n" : "none\n";
            // Even numbers get "N" and odd ones "n", so sorting by plain bytes would put the
            // capitals first and give another order than the list's.
            write(std::string(folder) + "/" + (file % 2 == 0 ? "N" : "n") + std::to_string(file) + ".txt", text);
        }
    }
    // TMPDIR names a folder that does not exist, so no spool can be made there. This run is the
    // reference for the others.
    const ProgramOutcome expected = runWithTemporaryDirectory(Root / "missing");
    ASSERT_EQ(expected.status, 0);
    // The output has to be larger than the 400 KiB allowed to a file in the last run; otherwise
    // that limit might not be reached and the run would test nothing new.
    ASSERT_GT(expected.output.size(), std::size_t{512} << 10);
    // The first directory can take a spool. The second is a regular file, in which no file can be
    // created: another way to fail than a missing folder.
    for (const std::filesystem::path& directory : {std::filesystem::temp_directory_path(), Tree / "a.c"}) {
        const ProgramOutcome outcome = runWithTemporaryDirectory(directory);
        EXPECT_EQ(outcome.output, expected.output) << directory;
        EXPECT_EQ(outcome.messages, expected.messages);
        EXPECT_EQ(outcome.status, expected.status);
    }
    // Some files spooled, the rest found again, merged in the list's order.
    const ProgramOutcome spoolFull = runWithFileSizeLimit(400 * 1024);
    // Messages are not compared here, since runWithFileSizeLimit leaves standard error uncaptured.
    // The equal status shows that a full spool does not count as a failed search.
    EXPECT_EQ(spoolFull.output, expected.output);
    EXPECT_EQ(spoolFull.status, expected.status);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, RummageSpoolTest, ::testing::Values(
    SpoolCase{"OneThread", {"-j1"}},
    SpoolCase{"SixteenThreads", {"-j16"}},
    SpoolCase{"OneThreadContext", {"-j1", "-C1"}},
    SpoolCase{"SixteenThreadsContext", {"-j16", "-B2", "-A1"}},
    SpoolCase{"SixteenThreadsZero", {"-j16", "-0"}},
    SpoolCase{"OneThreadZeroContext", {"-j1", "-0", "-C2"}}),
    [](const ::testing::TestParamInfo<SpoolCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(RummageTest, TextOf255CharactersIsAccepted)
{
    // 255 characters are 510 bytes here, so the limit counts characters. Status 1 means that the
    // search ran and found nothing, where the 256 characters of TextOf256Characters end with
    // status 2.
    EXPECT_EQ(run({repeated("\xC3\xA9", 255), Tree.string()}).status, 1);
}

TEST_F(RummageTest, HelpAndVersion)
{
    // Help and version need no text operand, go to standard output and end with status 0, unlike
    // the usage errors above.
    const ProgramOutcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: rummage [OPTION]... TEXT [DIRECTORY]\n")) << help.output;
    // A script that reads 2 as "did not run" would throw away a list written with a problem line.
    EXPECT_NE(help.output.find("2 on a usage error, when the search could not start or failed, or\n"
                               "when a file or folder could not be searched"),
        std::string::npos)
        << help.output;
    // Searching for fragments leaves the wording around them free to change. This one holds the
    // heading and two rows, so it also fixes that types 0 and 1 follow it directly.
    EXPECT_NE(help.output.find("\nFile types (-t N):\n  0  All files (*.*)\n  1  Delphi source (*.pas,*.dpr)\n"),
        std::string::npos)
        << help.output;
    EXPECT_NE(help.output.find("\n  9  System files (*.bat;*.sys;*.ini)\n"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("\nExamples:\n  rummage "), std::string::npos) << help.output;
    const ProgramOutcome version = run({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "rummage 3.0\n");
}

} // namespace
