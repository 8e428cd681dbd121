/*
 * Checks IniFile's writes against real files, comparing the exact bytes on disk as well as the
 * values read back. A test puts a starting text, link or directory in a scratch directory, writes
 * one value or a batch, and then looks at the file's text and often at the names around it, so
 * that a stray temporary shows up as an extra name. The failure tests provoke real system errors
 * and expect an IniWriteError with the old content untouched. The last test forks a writer, kills
 * it while it writes and examines what is left.
 */
#include "settings/IniBatch.h"
#include "settings/IniFile.h"
#include "settings/IniWriteError.h"

#include "support/FileSizeLimit.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture object for each test, so a test starts in its own directory and
// without a settings file until store or a write makes one.
class IniFileWrite : public ::testing::Test {
protected:
    // Binary mode keeps "\r\n" as given. The stream is a temporary that closes at the end of the
    // statement, so the bytes are in the file before the next line of the test runs.
    void store(const std::string& text) const
    {
        std::ofstream(fileName, std::ios::binary) << text;
    }

    // A missing file gives an empty text, because the iterators of a stream that did not open are
    // equal at once. Comparing with "" would therefore not tell a missing file from an empty one.
    std::string stored() const
    {
        std::ifstream file(fileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // A set, because directory_iterator promises no order. Comparing it with a single name proves
    // both that the file is there and that nothing else is.
    std::set<std::string> namesInDirectory() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The message names the file and says why; the windows show the program's own text.
    static void expectWriteError(IniFile& ini, std::errc reason)
    {
        // The 4096 characters matter for the tests that set a 1024 byte limit; the other failures
        // do not depend on the length. A write that returns normally is reported too, and another
        // type of exception passes through and fails the test.
        try {
            ini.writeString("Search", "Text", std::string(4096, 'n'));
            ADD_FAILURE() << "the write did not fail";
        } catch (const IniWriteError& error) {
            // Two error_code objects are equal when both number and category match, and
            // make_error_code gives the generic category. The same errno value in the system
            // category would fail here.
            EXPECT_EQ(error.code(), std::make_error_code(reason));
            EXPECT_EQ(std::string(error.what()),
                "Unable to write to " + ini.fileName() + ": " + std::make_error_code(reason).message());
            EXPECT_EQ(error.userMessage(), "Unable to write to " + ini.fileName());
        }
    }

    // The effective id counts, as it is the one the kernel checks when files are opened or
    // created.
    static bool isRoot() { return ::geteuid() == 0; }

    // Members are initialised in the order they are declared: directory needs scratch and fileName
    // needs directory, so these three lines cannot change places.
    TemporaryDirectory scratch{"ini-write"};
    std::filesystem::path directory = scratch.path();
    std::string fileName = (directory / "rummagew.INI").string();
};

// One row of the layout test: the file's text before, the value written to Text in [Search], and
// the whole text expected afterwards.
struct WriteCase {
    const char* name;
    const char* before; // nullptr: no file yet
    const char* value;
    const char* after;
};

class IniFileWriteLayout : public IniFileWrite, public ::testing::WithParamInterface<WriteCase> {};

// The rows fix where text goes. A new key follows the last key line of the first matching section,
// and a new section goes to the end after a blank line. Added line ends copy the file's first
// line: "[Search]\nA=1\r\n" gains "Text=abc\n". A last line without an end gets one first, so
// "A=1\r" becomes "A=1\r\n" in a file whose first line ends in "\n". Line breaks in a value turn
// into one blank per character, so "a\r\n[Print]\nb" is stored as "a  [Print] b" and cannot open a
// section.
TEST_P(IniFileWriteLayout, ChangesOnlyWhatMustChange)
{
    // A null pointer leaves the directory empty, while "" creates a file of zero bytes; both
    // starts must give the same result.
    if (GetParam().before)
        store(GetParam().before);
    IniFile ini(fileName);
    ini.writeString("Search", "Text", GetParam().value);
    EXPECT_EQ(stored(), GetParam().after);
    // Also catches a temporary file left behind by a write that succeeded.
    EXPECT_EQ(namesInDirectory(), std::set<std::string>{"rummagew.INI"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, IniFileWriteLayout, ::testing::Values(
    WriteCase{"NoFile", nullptr, "abc", "[Search]\nText=abc\n"},
    WriteCase{"EmptyFile", "", "abc", "[Search]\nText=abc\n"},
    WriteCase{"ReplaceKeepsEverythingElse",
              "; comment\n[Search]\nIgnoreCase=1\nText=old\nUnknown=x\n\n[Other]\nText=keep\n",
              "new",
              "; comment\n[Search]\nIgnoreCase=1\nText=new\nUnknown=x\n\n[Other]\nText=keep\n"},
    WriteCase{"ReplaceKeepsKeySpellingAndBlanks", "[ search ]\n  TEXT = old \n", "new",
              "[ search ]\n  TEXT = new\n"},
    WriteCase{"ReplaceEmptyValue", "[Search]\nText=\nNext=1\n", "abc",
              "[Search]\nText=abc\nNext=1\n"},
    WriteCase{"NewKeyAfterLastKeyLine",
              "[Search]\nIgnoreCase=1\n; about print\n\n[Print]\nHeadings=1\n", "abc",
              "[Search]\nIgnoreCase=1\nText=abc\n; about print\n\n[Print]\nHeadings=1\n"},
    WriteCase{"NewKeyInSectionWithoutKeys", "[Search]\n\n[Print]\n", "abc",
              "[Search]\nText=abc\n\n[Print]\n"},
    WriteCase{"NewKeyAfterLastLineWithoutNewline", "[Search]\nIgnoreCase=1", "abc",
              "[Search]\nIgnoreCase=1\nText=abc\n"},
    WriteCase{"NewKeyAfterHeaderWithoutNewline", "[Search]", "abc", "[Search]\nText=abc\n"},
    WriteCase{"NewKeyAfterLoneCarriageReturn", "[Search]\nA=1\r", "abc",
              "[Search]\nA=1\r\nText=abc\n"},
    WriteCase{"NewSectionAtEnd", "[Print]\nHeadings=1\n", "abc",
              "[Print]\nHeadings=1\n\n[Search]\nText=abc\n"},
    WriteCase{"NewSectionAfterLineWithoutNewline", "[Print]\nHeadings=1", "abc",
              "[Print]\nHeadings=1\n\n[Search]\nText=abc\n"},
    WriteCase{"CrlfReplace", "[Search]\r\nText=old\r\nA=1\r\n", "abc",
              "[Search]\r\nText=abc\r\nA=1\r\n"},
    WriteCase{"CrlfNewKey", "[Search]\r\nIgnoreCase=1\r\n", "abc",
              "[Search]\r\nIgnoreCase=1\r\nText=abc\r\n"},
    WriteCase{"CrlfNewSection", "[Print]\r\nHeadings=1", "abc",
              "[Print]\r\nHeadings=1\r\n\r\n[Search]\r\nText=abc\r\n"},
    WriteCase{"FirstLineDecidesLineEnd", "[Search]\nA=1\r\n", "abc",
              "[Search]\nA=1\r\nText=abc\n"},
    WriteCase{"SectionTwiceWritesFirst", "[Search]\nA=1\n[Print]\n[Search]\nText=second\n", "abc",
              "[Search]\nA=1\nText=abc\n[Print]\n[Search]\nText=second\n"},
    WriteCase{"KeyTwiceWritesFirst", "[Search]\nText=1\nText=2\n", "abc",
              "[Search]\nText=abc\nText=2\n"},
    WriteCase{"LineBreaksInValueBecomeBlanks", "[Search]\nText=old\n", "a\r\n[Print]\nb",
              "[Search]\nText=a  [Print] b\n"},
    WriteCase{"ValueWithEquals", nullptr, "=a=b", "[Search]\nText==a=b\n"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(IniFileWrite, WrittenValuesReadBack)
{
    IniFile ini(fileName);
    ini.writeInteger("Print", "LeftMargin", -5);
    ini.writeBool("Print", "Headings", true);
    ini.writeBool("Print", "Footers", false);
    // The smallest 32-bit integer has no positive counterpart, so code that negates before
    // printing or after parsing would go wrong on it.
    ini.writeInteger("EditorPreferences", "FontColor", INT32_MIN);
    ini.writeString("Search", "Text", "=a=b");
    // Sections stand in the order of their first write with a blank line between them, and the
    // booleans are stored as 1 and 0.
    EXPECT_EQ(stored(), "[Print]\nLeftMargin=-5\nHeadings=1\nFooters=0\n\n"
                        "[EditorPreferences]\nFontColor=-2147483648\n\n[Search]\nText==a=b\n");
    // The defaults passed here and below differ from the stored values, so a key that was not
    // found cannot pass as read.
    EXPECT_EQ(ini.read().readInteger("Print", "LeftMargin", 100), -5);
    EXPECT_TRUE(ini.read().readBool("Print", "Headings", false));
    EXPECT_FALSE(ini.read().readBool("Print", "Footers", true));
    EXPECT_EQ(ini.read().readInteger("EditorPreferences", "FontColor", -9), INT32_MIN);
    // The first equals sign ends the key and the rest belongs to the value: "Text==a=b" gives
    // "=a=b".
    EXPECT_EQ(ini.read().readString("Search", "Text", ""), "=a=b");
}

TEST_F(IniFileWrite, BatchAppliesEveryWriteInOrder)
{
    store("[History]\nText01=old\n");
    IniFile ini(fileName);
    // Later writes see the effect of earlier ones. Text00 is added after Text01 with "a", and the
    // last write changes that same line to "again" instead of adding a second one. Text01 is
    // replaced where it stands, and the empty Text02 still gets its line.
    ini.write(IniBatch()
                  .writeString("History", "Text00", "a")
                  .writeInteger("Print", "LeftMargin", -5)
                  .writeString("History", "Text01", "b")
                  .writeBool("Print", "Headings", true)
                  .writeString("History", "Text02", "")
                  .writeString("History", "Text00", "again"));
    EXPECT_EQ(stored(), "[History]\nText01=b\nText00=again\nText02=\n\n[Print]\nLeftMargin=-5\n"
                        "Headings=1\n");
}

// A batch that cannot be written whole leaves the file as it was: none of its writes lands.
TEST_F(IniFileWrite, FailedBatchWritesNothing)
{
    store("[Search]\nText=old\n");
    {
        // The limit lasts until the end of this block, so the checks after it run without it. The
        // first write alone would make a file of 18 bytes and fit; the 2000 characters of the
        // second do not. Writing key by key would therefore leave "Text=new" behind.
        const FileSizeLimit limit(1024);
        IniFile ini(fileName);
        EXPECT_THROW(ini.write(IniBatch()
                                   .writeString("Search", "Text", "new")
                                   .writeString("History", "Text00", std::string(2000, 'x'))),
            IniWriteError);
    }
    EXPECT_EQ(stored(), "[Search]\nText=old\n");
    EXPECT_EQ(namesInDirectory(), std::set<std::string>{"rummagew.INI"});
}

// The rows show when a value is put in quotes: when it begins or ends with a blank or tab, or when
// it already has a quote at both ends. Reading takes one outer pair off, so "x" with its quotes is
// stored as ""x"" and comes back whole. A lone quote, or a quote at one end, is no pair and stays
// as it is.
struct RoundTripCase {
    const char* name;
    const char* value;
    const char* line; // as it stands in the file
};

class IniFileRoundTrip : public IniFileWrite, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(IniFileRoundTrip, ValueComesBackAsWritten)
{
    IniFile ini(fileName);
    ini.writeString("Search", "Text", GetParam().value);
    EXPECT_EQ(stored(), std::string("[Search]\n") + GetParam().line + "\n");
    EXPECT_EQ(ini.read().readString("Search", "Text", "default"), GetParam().value);
    // Both readers must undo the quoting in the same way; "default" would show that the key was
    // not found.
    EXPECT_EQ(ini.read().readPath("Search", "Text", "default"), GetParam().value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, IniFileRoundTrip, ::testing::Values(
    RoundTripCase{"LeadingBlank", " foo", "Text=\" foo\""},
    RoundTripCase{"TrailingBlank", "foo ", "Text=\"foo \""},
    RoundTripCase{"BlanksOnly", "   ", "Text=\"   \""},
    RoundTripCase{"LeadingTab", "\tfoo", "Text=\"\tfoo\""},
    RoundTripCase{"Quoted", "\"x\"", "Text=\"\"x\"\""},
    RoundTripCase{"InnerBlanksAndQuotes", "a \"b\" c", "Text=a \"b\" c"},
    RoundTripCase{"OneQuote", "\"", "Text=\""},
    RoundTripCase{"QuoteAtOneEnd", "\"x", "Text=\"x"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A dangling link is written through: its target is made and the link stays; a target in a
// missing directory is the usual write error, and the link is still left as it was.
TEST_F(IniFileWrite, DanglingSymbolicLinkIsWrittenThrough)
{
    // A relative target is resolved from the directory that holds the link, not from the working
    // directory, so real.INI belongs beside the link.
    std::filesystem::create_symlink("real.INI", fileName);
    IniFile ini(fileName);
    ini.writeString("Search", "Text", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(fileName));
    EXPECT_EQ(stored(), "[Search]\nText=new\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(directory / "real.INI"));

    const std::string lost = (directory / "lost.INI").string();
    std::filesystem::create_symlink(directory / "missing" / "real.INI", lost);
    IniFile lostIni(lost);
    expectWriteError(lostIni, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(std::filesystem::is_symlink(lost));
    // The write must not create missing directories on the way to a link's target.
    EXPECT_FALSE(std::filesystem::exists(directory / "missing"));
}

TEST_F(IniFileWrite, KeepsPermissionBitsOfTheOldFile)
{
    store("[Search]\nText=old\n");
    // Narrower than what a new file gets under a usual umask, so a replacement made with default
    // permissions would be noticed.
    std::filesystem::permissions(fileName, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    IniFile(fileName).writeString("Search", "Text", "new");
    EXPECT_EQ(std::filesystem::status(fileName).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(IniFileWrite, NewFileGetsOrdinaryPermissionsLessTheUmask)
{
    // The umask belongs to the whole process, so the old one is put back right after the write and
    // before the checks.
    const auto oldUmask = ::umask(027);
    IniFile(fileName).writeString("Search", "Text", "abc");
    ::umask(oldUmask);
    struct stat status {};
    ASSERT_EQ(::stat(fileName.c_str(), &status), 0);
    // The mask 07777 drops the file type bits from st_mode. An ordinary file asks for 0666, and
    // taking away 027 leaves 0640.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(IniFileWrite, WriteThroughSymbolicLinkKeepsTheLink)
{
    const auto target = directory / "real.INI";
    std::ofstream(target) << "[Search]\nText=old\n";
    std::filesystem::create_symlink(target, fileName);
    IniFile(fileName).writeString("Search", "Text", "new");
    // Needed beside the text check: stored follows links, so it would also accept a regular file
    // that had taken the link's place.
    EXPECT_TRUE(std::filesystem::is_symlink(fileName));
    EXPECT_EQ(stored(), "[Search]\nText=new\n");
}

TEST_F(IniFileWrite, UnchangedValueLeavesTheFileAlone)
{
    store("[Search]\nText=same\n");
    struct stat before {};
    ASSERT_EQ(::stat(fileName.c_str(), &before), 0);
    // The different letter case must still find the existing key; otherwise a second section would
    // be added and the file would change.
    IniFile(fileName).writeString("search", "TEXT", "same");
    struct stat after {};
    ASSERT_EQ(::stat(fileName.c_str(), &after), 0);
    // A replacement is a new file with its own inode number, so an equal number shows that none
    // was put in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(IniFileWrite, FailsWhenTheDirectoryIsMissing)
{
    IniFile ini((directory / "missing" / "rummagew.INI").string());
    expectWriteError(ini, std::errc::no_such_file_or_directory);
    // Neither the missing directory nor a temporary may appear in the parent.
    EXPECT_TRUE(namesInDirectory().empty());
}

TEST_F(IniFileWrite, FailsWhenTheDirectoryIsAFile)
{
    store("not a directory");
    // Uses the stored file as if it were a directory, which the system answers with "not a
    // directory".
    IniFile ini(fileName + "/rummagew.INI");
    expectWriteError(ini, std::errc::not_a_directory);
    EXPECT_EQ(stored(), "not a directory");
}

TEST_F(IniFileWrite, FailsWhenTheFileIsADirectory)
{
    // A directory takes the settings file's name, so the write must report it and leave it
    // standing.
    std::filesystem::create_directory(fileName);
    IniFile ini(fileName);
    expectWriteError(ini, std::errc::is_a_directory);
    EXPECT_TRUE(std::filesystem::is_directory(fileName));
    EXPECT_EQ(namesInDirectory(), std::set<std::string>{"rummagew.INI"});
}

// The file size limit fails the write half-way, after the temporary file exists, also for root.
TEST_F(IniFileWrite, FailedWriteLeavesOldFileAndNoTemporaryFile)
{
    store("[Search]\nText=old\n");
    {
        const FileSizeLimit limit(1024);
        IniFile ini(fileName);
        // The 4096 characters that expectWriteError writes do not fit into 1024 bytes.
        expectWriteError(ini, std::errc::file_too_large);
    }

    EXPECT_EQ(stored(), "[Search]\nText=old\n");
    EXPECT_EQ(namesInDirectory(), std::set<std::string>{"rummagew.INI"});
}

TEST_F(IniFileWrite, ReadOnlyDirectoryLeavesOldFileAndNoTemporaryFile)
{
    store("[Search]\nText=old\n");
    // Without write permission on the directory no entry can be created or renamed in it, though
    // the settings file itself stays readable and has its own mode.
    std::filesystem::permissions(directory, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root usually passes over mode bits. Asking access as well keeps the test running where root
    // is held to them too.
    if (isRoot() && ::access(directory.c_str(), W_OK) == 0)
        GTEST_SKIP() << "root may write into a read-only directory";
    IniFile ini(fileName);
    expectWriteError(ini, std::errc::permission_denied);
    EXPECT_EQ(stored(), "[Search]\nText=old\n");
    EXPECT_EQ(namesInDirectory(), std::set<std::string>{"rummagew.INI"});
}

TEST_F(IniFileWrite, ReadOnlyFileStaysUnchanged)
{
    store("[Search]\nText=old\n");
    // The directory stays writable, so a replacement by rename would succeed in spite of these
    // bits. The write has to look at the file's own mode and refuse.
    std::filesystem::permissions(fileName, std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    IniFile ini(fileName); // refused by its mode bits, also for root
    expectWriteError(ini, std::errc::permission_denied);
    EXPECT_EQ(stored(), "[Search]\nText=old\n");
    EXPECT_EQ(namesInDirectory(), std::set<std::string>{"rummagew.INI"});
}

// Whether a new file's content can stay unnamed here until it is put in place.
bool allowsUnnamedFiles(const std::filesystem::path& directory)
{
    // O_TMPFILE opens a file without a name in the directory, which not every file system
    // supports. As it is never linked, closing it leaves nothing behind.
    const int descriptor = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// True once a write of the process is under way: a named temporary stands beside the settings
// file, or the process holds an unnamed one in its directory open.
bool isWritingBeside(pid_t process, const std::filesystem::path& directory, const std::string& fileName)
{
    // With an error code, a directory that cannot be opened gives an empty loop and a link that
    // has gone gives an error value. Both can happen here, as the watched process keeps running
    // and may end.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.path() != fileName)
            return true;
    }
    // The slash at the end keeps a sibling apart: "/tmp/ab/x" does not start with "/tmp/a/".
    const std::string inside = directory.string() + "/";
    // On Linux, entries here are links to the files the process holds open. An unnamed file
    // appears under the path of the directory it was opened in, which is how it is found without a
    // name of its own.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // The settings file is left out because the writer also opens it to read the old text. An
        // error means that the descriptor was closed between listing and reading.
        if (!error && target.starts_with(inside) && target != fileName)
            return true;
    }
    return false;
}

// kill -9 in the middle of a write of a big file, as a crash or a hard end of the session stops
// it: the file stays whole, and no temporary is left beside it, at the latest after the next write.
TEST_F(IniFileWrite, KillDuringTheWriteLeavesNoTemporary)
{
    // About 433,000 lines, 48 million bytes in all, make a write last long enough to be caught in
    // the middle.
    std::string filler = "[Filler]\n";
    for (int line = 0; filler.size() < 48'000'000; ++line)
        filler += "Key" + std::to_string(line) + "=" + std::string(100, 'f') + "\n";
    const std::string before = "[Search]\nText=0\n" + filler;
    store(before);

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The child must not leave this block: a return or an exception would take it into the
        // test runner and through the fixture's clean-up. So whatever is thrown is caught, and
        // _exit ends the process without destructors or exit handlers.
        try {
            IniFile ini(fileName);
            // Starts with "1" because the file holds 0, then alternates, so the value differs from
            // the stored one each time. An unchanged value would leave the file alone, and there
            // would be no write to interrupt.
            for (int round = 1;; ++round)
                ini.writeString("Search", "Text", std::to_string(round % 2));
        } catch (...) {
        }
        ::_exit(1);
    }
    bool writing = false;
    // With WNOHANG, waitpid returns 0 as long as the child runs. The loop therefore also ends when
    // the writer stops by itself.
    while (!writing && ::waitpid(writer, nullptr, WNOHANG) == 0) {
        writing = isWritingBeside(writer, directory, fileName);
        if (!writing)
            std::this_thread::yield();
    }
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    // If no write was seen under way, the checks below would prove nothing.
    ASSERT_TRUE(writing) << "the writer ended on its own";

    const std::string after = stored();
    // "0" and "1" have the same length, so the old and the new text are equally long and a cut
    // file shows in its size.
    EXPECT_EQ(after.size(), before.size());
    // Either value is right, depending on whether the kill came before or after a replacement.
    EXPECT_TRUE(after.starts_with("[Search]\nText=0\n") || after.starts_with("[Search]\nText=1\n"));
    // An unnamed file vanishes with the killed process's last descriptor, so the directory must be
    // tidy at once. Elsewhere a named temporary may remain until the write below.
    if (allowsUnnamedFiles(directory)) {
        EXPECT_EQ(namesInDirectory(), std::set<std::string>{"rummagew.INI"});
    }
    IniFile(fileName).writeString("Search", "Text", "next");
    EXPECT_EQ(namesInDirectory(), std::set<std::string>{"rummagew.INI"});
}

} // namespace
