/*
 * Checks the two reports built on PageOutput: the list of found files with its header and totals,
 * and the printed contents of one file. A search summary or a file on disk goes in, the report
 * runs its own job on a FakeCanvas, and the body texts and job counters are compared. The contents
 * tests share a fixture with a temporary directory and a loader, which is also tested alone for
 * how it splits and decodes text.
 */
#include "report/ContentsReport.h"
#include "report/ListReport.h"
#include "report/PageOutput.h"
#include "report/TextFileLines.h"

#include "report/FakeCanvas.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

SearchSummary lastSearch(bool subdirectories)
{
    SearchSummary summary;
    summary.IgnoreCase = false;
    summary.SearchType = "Whole word";
    summary.SearchText = "abc";
    summary.StartDirectory = "/home/me/src";
    summary.SearchSubdirs = subdirectories;
    summary.TotalDirs = "12";
    summary.TotalFiles = "345";
    summary.TotalFound = "2";
    return summary;
}

// The names printed and the totals come from different places. With no names the report still has
// its header and totals, and "Listed" is 0 while "Found" remains the 2 of the summary.
struct ListCase {
    bool subdirectories;
    std::vector<std::string> names;
    std::string filesContaining;
};

class ListReportLines : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListReportLines, HeaderNamesAndTotalsInOrder)
{
    const ListCase& report = GetParam();
    // The margins leave 2350 units, or 94 characters of 25. The longest expected line has 87, so
    // nothing wraps and body texts can be compared line by line.
    FakeCanvas canvas(2550, 3300, 25, 47);
    PageOutput output(canvas, {});

    PrintListReport(output, lastSearch(report.subdirectories), report.names);

    std::vector<std::string> expected{
        "When files were searched, letter \"case\" was respected and search type was \"whole word\".",
        "",
        report.filesContaining,
        "",
    };
    expected.insert(expected.end(), report.names.begin(), report.names.end());
    for (const char* line : {"", "Total Dirs Searched...: 12", "Total Files Searched..: 345",
             "Number of Files Found.: 2"})
        expected.emplace_back(line);
    expected.push_back("Number of Files Listed: " + std::to_string(report.names.size()));
    EXPECT_EQ(canvas.bodyTexts(), expected);
    EXPECT_EQ(canvas.jobsBegun, 1);
    EXPECT_EQ(canvas.jobsEnded, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PrintListReport, ListReportLines,
    ::testing::Values(
        ListCase{true, {"/home/me/src/a.c", "/home/me/src/lib/b.c"},
            "Files containing \"abc\" in /home/me/src and subdirectories follow:"},
        ListCase{false, {"/home/me/src/a.c"}, "Files containing \"abc\" in /home/me/src follow:"},
        ListCase{true, {}, "Files containing \"abc\" in /home/me/src and subdirectories follow:"}));
// clang-format on

TEST(PrintListReport, IgnoredCaseAndAPathLongerThanTheOldLimitAreWrittenWhole)
{
    SearchSummary summary = lastSearch(false);
    summary.IgnoreCase = true;
    summary.SearchType = "Any occurrence";
    summary.StartDirectory = "/" + std::string(300, 'd');
    // Asks for the header lines directly, without a canvas, so the long path is not wrapped into
    // pieces.
    const auto header = listReportHeader(summary);
    EXPECT_EQ(header[0], "When files were searched, letter \"case\" was ignored and search type was \"any occurrence\".");
    EXPECT_EQ(header[2], "Files containing \"abc\" in " + summary.StartDirectory + " follow:");
}

TEST(PrintListReport, CancelDuringTheNamesSkipsTheTotals)
{
    FakeCanvas canvas(1000, 1000);
    PageOutput output(canvas, {});
    bool cancel = false;
    // Cancels as soon as the first page is full. On this canvas the 87-character header line takes
    // two lines, and with the blank, the "Files containing" line and another blank that makes
    // five; eight names fill the page to 13. Page 2 is already begun when the cancel is seen,
    // hence two pages and no totals.
    output.spooling = [&] { cancel = true; };
    output.shouldCancel = [&] { return cancel; };
    const std::vector<std::string> names(40, "/a/name");

    PrintListReport(output, lastSearch(true), names);

    const auto body = canvas.bodyTexts();
    ASSERT_EQ(body.size(), 13u);
    EXPECT_EQ(body.back(), "/a/name");
    EXPECT_EQ(canvas.pagesInJob, 2);
    EXPECT_EQ(canvas.jobsEnded, 1);
}

class Contents : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& content) const
    {
        const std::string path = (directory.path() / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Members are built before this body runs, so the directory exists here although it is
    // declared below. Declared first, it is also destroyed last, after the loader.
    Contents() { loader.SetStartDirectory(directory.path().string()); }

    TemporaryDirectory directory{"rummage-contents"};
    // Ten characters to a line, so short test data wraps, on a page too high to break.
    FakeCanvas canvas{10 * 10 + 200, 100000};
    TextFileLines loader;
};

TEST_F(Contents, EveryFileLineStartsAPrintedLineAndLongOnesWrap)
{
    const std::string path = write("a.txt", "first\r\n" + std::string(25, 'w') + "\nlast");
    PageOutput output(canvas, {});

    EXPECT_TRUE(PrintFileContents(output, loader, path));

    EXPECT_EQ(canvas.bodyTexts(), (std::vector<std::string>{"first", std::string(10, 'w'), std::string(10, 'w'), std::string(5, 'w'), "last"}));
    // The page is too narrow for the whole path before the date: the file's name stays whole.
    EXPECT_EQ(canvas.onPage(1).front().text, "\u2026/a.txt");
    // The report must close the file itself, as the loader outlives it.
    EXPECT_FALSE(loader.IsOpen());
}

TEST_F(Contents, EmptyFileIsOnePageWithHeadingAndFooterOnly)
{
    PageOutput output(canvas, {});
    EXPECT_TRUE(PrintFileContents(output, loader, write("empty.txt", "")));
    EXPECT_EQ(canvas.pagesInJob, 1);
    EXPECT_TRUE(canvas.bodyTexts().empty());
    EXPECT_EQ(canvas.drawn.size(), 4u); // name, date, page number, footer
}

TEST_F(Contents, MissingFileStartsNoJob)
{
    PageOutput output(canvas, {});
    // The file is opened before the job begins; a failure returns false and leaves the printer
    // untouched.
    EXPECT_FALSE(PrintFileContents(output, loader, (directory.path() / "gone.txt").string()));
    EXPECT_EQ(canvas.jobsBegun, 0);
}

TEST_F(Contents, CancelStopsTheRemainingLines)
{
    PageOutput output(canvas, {});
    int lines = 0;
    output.betweenLines = [&] { ++lines; };
    // The first event lets "1" through, the second brings the count to 2 and stops "2". The result
    // is still true: it tells that the file could be opened, not that all of it was printed.
    output.shouldCancel = [&] { return lines >= 2; };
    EXPECT_TRUE(PrintFileContents(output, loader, write("three.txt", "1\n2\n3\n")));
    EXPECT_EQ(canvas.bodyTexts(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(canvas.jobsEnded, 1);
}

struct LoaderCase {
    std::string content;
    std::vector<std::string> lines;
};

// Takes the parameter through WithParamInterface because Contents is already a gtest Test;
// TestWithParam would bring in a second Test base.
class Loader : public Contents, public ::testing::WithParamInterface<LoaderCase> {};

// A final newline adds no empty line. Tabs fill to the next multiple of 8 columns, counted in
// characters: "a" gets 7 spaces, "12345678" gets 8. Bytes that are not valid UTF-8 are read as
// Latin-1, and a byte order mark selects UTF-16 of either order, where a lone surrogate becomes
// U+FFFD and an odd last byte is dropped. Those cases give their length because they hold zero
// bytes.
TEST_P(Loader, SplitsLinesExpandsTabsAndDecodes)
{
    loader.SetFileName(write("f.txt", GetParam().content));
    loader.Open();
    ASSERT_TRUE(loader.IsOpen());
    std::vector<std::string> lines;
    // Line numbers start at 1, and the last one equals LineCount.
    for (std::size_t i = 1; i <= loader.LineCount(); ++i)
        lines.push_back(loader.Line(i));
    EXPECT_EQ(lines, GetParam().lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TextFileLines, Loader,
    ::testing::Values(LoaderCase{"", {}}, LoaderCase{"a\n", {"a"}}, LoaderCase{"a\n\nb", {"a", "", "b"}},
        LoaderCase{"crlf\r\nlf\n", {"crlf", "lf"}}, LoaderCase{"a\tb\n12345678\tc", {"a       b", "12345678        c"}},
        LoaderCase{"\xc3\xa9\tx", {"\xc3\xa9       x"}}, LoaderCase{"caf\xe9\n", {"caf\xc3\xa9"}},
        LoaderCase{std::string(1000, 'x'), {std::string(1000, 'x')}},
        LoaderCase{std::string("\xFF\xFE" "a\0\t\0\xE9\0\r\0\n\0=\xD8\0\xDE", 16), {"a       \xC3\xA9", "\xF0\x9F\x98\x80"}},
        LoaderCase{std::string("\xFE\xFF\0o\0k\0\n\xD8\0\0x\0", 13), {"ok", "\xEF\xBF\xBDx"}},
        LoaderCase{std::string("\xFF\xFE", 2), {}}));
// clang-format on

TEST_F(Contents, LoaderRefusesWhatIsNoRegularFile)
{
    loader.SetFileName(directory.path().string());
    // Opening a directory must not throw; the refusal shows only in IsOpen.
    loader.Open();
    EXPECT_FALSE(loader.IsOpen());
}

} // namespace
