/*
 * Prints through PageOutput onto a FakeCanvas and checks what was drawn where: line wrapping, page
 * breaks, headings, footers, cancelling and refused margins. Lines go in between beginJob and
 * endJob and come back as the canvas's records, where bold marks a heading or footer and plain
 * text the body. The expected numbers rest on margins of 100 and, unless a test sets others,
 * characters 10 wide and 50 high. A page 1000 wide thus holds 80 characters a line, and one 1000
 * high holds 13 body lines between heading and footer.
 */
#include "report/PageOutput.h"
#include "report/PrintError.h"

#include "report/FakeCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int Left = 100;
constexpr int Top = 100;

// Runs one whole job and returns its body texts. The clock is replaced by a fixed text before
// beginJob, so the headings never depend on when the test runs.
std::vector<std::string> print(FakeCanvas& canvas, const std::vector<std::string>& lines,
    PageSettings settings = {})
{
    PageOutput output(canvas, settings);
    output.dateTimeText = [] { return std::string("1/15/96 3:45:12 PM"); };
    output.beginJob({});
    output.PrintLines({}, lines);
    output.endJob();
    return canvas.bodyTexts();
}

// Sizes are in bytes, so a piece of ten two-byte characters counts as 20.
std::vector<std::size_t> lengths(const std::vector<std::string>& texts)
{
    std::vector<std::size_t> sizes;
    for (const std::string& text : texts)
        sizes.push_back(text.size());
    return sizes;
}

// A piece ends with the character that reaches the printable width, even if that character crosses
// it. With characters 2 wide, a width of 161 is reached by the 81st (162), so 200 characters split
// into 81, 81 and 38; a width of 160 is reached exactly by the 80th.
struct WrapCase {
    int charWidth;
    int printWidth;
    std::vector<std::size_t> pieces;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, LongLineIsCutIntoPiecesThatReachThePrintableWidth)
{
    const WrapCase& wrap = GetParam();
    FakeCanvas canvas(wrap.printWidth + 2 * Left, 10000, wrap.charWidth);
    std::string line;
    // The running alphabet makes a lost, doubled or swapped character at a cut show up when the
    // pieces are joined again.
    for (int i = 0; i < 200; ++i)
        line += static_cast<char>('a' + i % 26);

    const auto body = print(canvas, {line, "next"});

    // The 4 is the length of "next", which must start a line of its own and not join the last
    // piece.
    std::vector<std::size_t> expected = wrap.pieces;
    expected.push_back(4);
    EXPECT_EQ(lengths(body), expected);
    std::string joined;
    // Stops one short of the end, as the last body text is "next" and not part of the long line.
    for (std::size_t i = 0; i + 1 < body.size(); ++i)
        joined += body[i];
    EXPECT_EQ(joined, line);
    // Every piece and the next string stand on lines of their own, at the left margin.
    int y = Top + 50;
    for (const auto& item : canvas.drawn) {
        if (item.bold)
            continue;
        EXPECT_EQ(item.x, Left);
        EXPECT_EQ(item.y, y);
        y += 50;
    }
}

// W = 80.5 w and W = 80 w; a line exactly as wide as W ends with its last character and no
// empty line follows it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(PageOutput, Wrapping,
    ::testing::Values(WrapCase{2, 161, {81, 81, 38}}, WrapCase{2, 160, {80, 80, 40}},
        WrapCase{2, 1000, {200}}, WrapCase{1, 100, {100, 100}}));
// clang-format on

TEST(PageOutput, EmptyStringStillAdvancesOneLine)
{
    FakeCanvas canvas(1000, 10000);
    print(canvas, {"a", "", "b"});
    std::vector<int> ys;
    for (const auto& item : canvas.drawn) {
        if (!item.bold)
            ys.push_back(item.y);
    }
    // Nothing needs to be drawn for the empty string to count here: if it took no line, "b" would
    // stand at 200 and not at 250. The first line is at 150, one line height below the top margin.
    EXPECT_EQ(ys, (std::vector<int>{150, 200, 250}));
}

TEST(PageOutput, LongPathIsWrappedWholeNeverCut)
{
    // Room for 80 characters, so a path of 300 gives three full pieces and one of 60.
    FakeCanvas canvas(80 * 10 + 2 * Left, 10000);
    std::string path = "/home";
    while (path.size() < 300)
        path += "/dir" + std::to_string(path.size());
    // The loop adds whole folder names and may overshoot 300; the cut brings the path to the exact
    // length the expected pieces add up to.
    path.resize(300);

    const auto body = print(canvas, {path});

    EXPECT_EQ(lengths(body), (std::vector<std::size_t>{80, 80, 80, 60}));
    EXPECT_EQ(body[0] + body[1] + body[2] + body[3], path);
}

TEST(PageOutput, LongLineIsMeasuredNoFurtherThanEachPieceReaches)
{
    // The page is high enough for all 1,250 lines (62,500 units), so page breaks and repeated
    // headings add nothing to the measuring count.
    FakeCanvas canvas(80 * 10 + 2 * Left, 1000000);
    const std::string line(100000, 'x');

    const auto body = print(canvas, {line});

    ASSERT_EQ(body.size(), 1250u);
    // Measuring the rest of the line for each of its 1,250 pieces would be 60 million
    // characters; a few times what each piece holds is all it takes.
    EXPECT_LT(canvas.measuredCharacters, 20 * line.size());
}

TEST(PageOutput, MultiByteCharactersAreNeverSplit)
{
    FakeCanvas canvas(10 * 10 + 2 * Left, 10000);
    std::string text;
    for (int i = 0; i < 15; ++i)
        text += "\xc3\xa9";
    const auto body = print(canvas, {text});
    // Ten characters fit on a line, and each takes two bytes: 15 of them give 20 and 10 bytes.
    // Cutting by bytes would give pieces of 10.
    EXPECT_EQ(lengths(body), (std::vector<std::size_t>{20, 10}));
}

struct PageCase {
    bool headings;
    bool footers;
    int firstY;      // the first body line of every page
    int linesOnPage; // with a page 1000 high and lines 50 high
};

// Tries headings and footers on and off. With both on, lines start at 150 and the last may stand
// at 750, so (750 - 150) / 50 + 1 = 13 fit; with both off they run from 100 to 850, which is 16.
class PageFull : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageFull, PageBreaksWhenTheNextLineWouldPassThePageLessTheWholeReserve)
{
    const PageCase& page = GetParam();
    FakeCanvas canvas(1000, 1000);
    PageSettings settings;
    settings.Headings = page.headings;
    settings.Footers = page.footers;
    // Exactly two full pages: the last line fills page 2, so page 3 is begun with nothing on it.
    const std::vector<std::string> lines(static_cast<std::size_t>(2 * page.linesOnPage), "x");

    print(canvas, lines, settings);

    EXPECT_EQ(canvas.pagesInJob, 3);
    for (int number = 1; number <= 3; ++number) {
        std::vector<int> bodyYs;
        int headings = 0;
        int footers = 0;
        // Sorts the page's texts by weight and height: plain is body, bold at 0 is a heading, bold
        // at 900 is the footer. Bold text at any other height fails the test.
        for (const auto& item : canvas.onPage(number)) {
            if (!item.bold)
                bodyYs.push_back(item.y);
            else if (item.y == 0)
                ++headings;
            else if (item.y == 1000 - (50 + 50))
                ++footers;
            else
                ADD_FAILURE() << "bold text at y " << item.y;
        }
        // A heading is two texts, the date and the page number, both at the top of the page.
        EXPECT_EQ(headings, page.headings ? 2 : 0) << "page " << number;
        EXPECT_EQ(footers, page.footers ? 1 : 0) << "page " << number;
        // The empty last page still had to pass the heading and footer counts above; only the body
        // checks are skipped.
        if (number == 3) {
            EXPECT_TRUE(bodyYs.empty());
            continue;
        }
        ASSERT_EQ(bodyYs.size(), static_cast<std::size_t>(page.linesOnPage)) << "page " << number;
        EXPECT_EQ(bodyYs.front(), page.firstY);
        EXPECT_EQ(bodyYs.back(), page.firstY + 50 * (page.linesOnPage - 1));
    }
}

// The body runs while y <= 1000 - reserve: 750 with both (reserve 250), 800 with one of them,
// 850 with neither. Headings off start every page at TopMargin and draw nothing above it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(PageOutput, PageFull,
    ::testing::Values(PageCase{true, true, 150, 13}, PageCase{true, false, 150, 14},
        PageCase{false, true, 100, 15}, PageCase{false, false, 100, 16}));
// clang-format on

TEST(PageOutput, ListHeadingHasDateAtLeftAndPageNumberCountedWithoutLeftMargin)
{
    FakeCanvas canvas(1000, 10000);
    print(canvas, {"body"});
    // The indexes below rely on drawing order: date, page number, then the body. The date went in
    // with "PM" and is expected in lower case.
    const auto page = canvas.onPage(1);
    ASSERT_GE(page.size(), 3u);
    // Printable width 800, a = 10: the page number at 800 - 100.
    EXPECT_EQ(page[0].text, "1/15/96 3:45:12 pm");
    EXPECT_EQ(page[0].x, Left);
    EXPECT_EQ(page[1].text, "Page 1");
    EXPECT_EQ(page[1].x, 700);
    EXPECT_TRUE(page[0].bold && page[1].bold);
    EXPECT_EQ(page[2].text, "body");
    EXPECT_FALSE(page[2].bold);
}

TEST(PageOutput, ContentsHeadingEndsTheDateFourCellsBeforeThePageNumber)
{
    FakeCanvas canvas(1000, 10000);
    PageOutput output(canvas, {});
    output.dateTimeText = [] { return std::string("1/15/96 3:45:12 PM"); };
    output.setHeadingLayout(HeadingLayout::Contents);
    output.beginJob("/src/main.c");
    // No lines are printed, yet the page is complete: title, date and page number, with the footer
    // as the fourth text.
    output.endJob();
    const auto page = canvas.onPage(1);
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page[0].text, "/src/main.c");
    EXPECT_EQ(page[0].x, Left);
    EXPECT_EQ(page[1].text, "1/15/96 3:45:12 pm");
    // The date is 18 characters long and four more cells separate it from the page number: 700 -
    // 220 = 480.
    EXPECT_EQ(page[1].x, 700 - (18 + 4) * 10);
    EXPECT_EQ(page[2].text, "Page 1");
    EXPECT_EQ(page[2].x, 700);
    for (const auto& item : page)
        EXPECT_TRUE(item.bold);
}

struct TitleCase {
    std::string path;
    std::string shown;
};

// Title room is counted in characters, so two-byte letters and the ellipsis take one cell each.
// The second path has exactly 37 and stays as it is; the third becomes 29 + 1 + 7 = 37. The file
// name is never shortened: in the last case it makes a title of 44 cells, longer than the room,
// and is still shown whole.
class HeadingTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(HeadingTitle, LongPathIsShortenedInTheMiddleToEndBeforeTheDate)
{
    FakeCanvas canvas(1000, 10000);
    PageOutput output(canvas, {});
    output.dateTimeText = [] { return std::string("1/15/96 3:45:12 PM"); };
    output.setHeadingLayout(HeadingLayout::Contents);
    output.beginJob(GetParam().path);
    output.endJob();
    const auto page = canvas.onPage(1);
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page[0].text, GetParam().shown);
    EXPECT_EQ(page[1].x, 480);
    EXPECT_EQ(page[2].x, 700);
}

// The date begins at 480: a title of 37 cells from 100 ends a cell before it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(PageOutput, HeadingTitle,
    ::testing::Values(TitleCase{"/src/main.c", "/src/main.c"},
        TitleCase{"/home/user/projects/some/deep/dir/a.c", "/home/user/projects/some/deep/dir/a.c"},
        TitleCase{"/home/user/projects/some/deep/directory/structure/main.c",
            "/home/user/projects/some/deep\u2026/main.c"},
        TitleCase{"/home/\xc3\xa9t\xc3\xa9/projects/some/deep/directory/structure/main.c",
            "/home/\xc3\xa9t\xc3\xa9/projects/some/deep/\u2026/main.c"},
        TitleCase{"/d/" + std::string(40, 'n') + ".c", "\u2026/" + std::string(40, 'n') + ".c"}));
// clang-format on

TEST(PageOutput, FooterIsCentredByCharacterCount)
{
    FakeCanvas canvas(1000, 2000);
    print(canvas, {});
    const auto page = canvas.onPage(1);
    ASSERT_FALSE(page.empty());
    const auto& footer = page.back();
    EXPECT_EQ(footer.text, "Rummage For Windows Version 3.0  Written by the Rummage developers");
    // The text has 66 characters, so (800 - 660) / 2 = 70 is left on each side, and the left
    // margin moves it to 170.
    EXPECT_EQ(footer.x, (800 - 66 * 10) / 2 + Left);
    EXPECT_EQ(footer.y, 2000 - 100);
    EXPECT_TRUE(footer.bold);
    // Bold must be off again after the footer, or body text drawn next would come out bold.
    EXPECT_FALSE(canvas.isBold());
}

TEST(PageOutput, PageNumbersRestartWithEveryJob)
{
    FakeCanvas canvas(1000, 1000);
    PageOutput output(canvas, {});
    // At 13 lines a page, 20 lines make two pages in each job.
    const std::vector<std::string> lines(20, "x");
    for (int job = 0; job < 2; ++job) {
        output.beginJob({});
        output.PrintLines({}, lines);
        output.endJob();
    }
    std::vector<std::string> pageTexts;
    for (const auto& item : canvas.drawn) {
        if (item.text.starts_with("Page "))
            pageTexts.push_back(item.text);
    }
    EXPECT_EQ(pageTexts, (std::vector<std::string>{"Page 1", "Page 2", "Page 1", "Page 2"}));
    EXPECT_EQ(canvas.jobsEnded, 2);
}

TEST(PageOutput, CancelWhileAPageIsSpooledEndsTheJobOnTheNextPage)
{
    FakeCanvas canvas(1000, 1000);
    PageOutput output(canvas, {});
    bool cancel = false;
    // Called while the full page is still the current one. Cancel is thus set when page 3 has its
    // 13 lines; page 4 is begun with its heading, the next line is refused, and endJob still
    // closes the page with a footer. The body count is 3 * 13 = 39.
    output.spooling = [&] {
        if (canvas.pageNumber() == 3)
            cancel = true;
    };
    output.shouldCancel = [&] { return cancel; };
    const std::vector<std::string> lines(100, "x");

    output.beginJob({});
    output.PrintLines({}, lines);
    output.endJob();

    EXPECT_EQ(canvas.pagesInJob, 4);
    EXPECT_EQ(canvas.jobsEnded, 1);
    std::size_t bold = 0;
    for (const auto& item : canvas.onPage(4)) {
        EXPECT_TRUE(item.bold) << "body text on page 4: " << item.text;
        bold += item.bold;
    }
    EXPECT_EQ(bold, 3u); // date, page number, footer
    EXPECT_EQ(canvas.bodyTexts().size(), 3u * 13u);
}

TEST(PageOutput, MarginsLeavingNoWidthRefuseTheJob)
{
    FakeCanvas canvas(1000, 1000);
    PageSettings settings;
    // 500 + 500 uses up the whole page width of 1000. The refusal must come before beginDoc, so
    // that no job is left open at the printer, and the message must name both margins.
    settings.LeftMargin = 500;
    settings.RightMargin = 500;
    PageOutput output(canvas, settings);
    try {
        output.beginJob({});
        FAIL() << "the job began";
    } catch (const PrintError& error) {
        EXPECT_NE(std::string(error.what()).find("LeftMargin (500) and RightMargin (500)"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(canvas.jobsBegun, 0);
}

TEST(PageOutput, WidthNarrowerThanOneCharacterPrintsOneCharacterPerLine)
{
    // Leaves 3 units for characters 10 wide. At least one character goes on each line, otherwise
    // the cutting would never get to the end of the text.
    FakeCanvas canvas(2 * Left + 3, 100000);
    const auto body = print(canvas, {"abcd"});
    EXPECT_EQ(body, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(PageOutput, EventsRunBetweenLinesAndCancelStopsBeforeTheNextLine)
{
    FakeCanvas canvas(1000, 100000);
    PageOutput output(canvas, {});
    int calls = 0;
    output.betweenLines = [&] { ++calls; };
    // The event runs before the cancel question for each line: calls is 1, 2 and 3 for the lines
    // that are drawn, and at 4 the fourth line is refused.
    output.shouldCancel = [&] { return calls > 3; };
    output.beginJob({});
    output.PrintLines({}, std::vector<std::string>(10, "x"));
    output.endJob();
    EXPECT_EQ(canvas.bodyTexts().size(), 3u);
}

} // namespace
