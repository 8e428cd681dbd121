#include "report/PageOutput.h"

#include "base/AppInfo.h"
#include "base/Ascii.h"
#include "base/TextLimit.h"
#include "report/PrintCanvas.h"
#include "report/PrintError.h"

#include <algorithm>

namespace {

bool isPrintableAscii(std::string_view text)
{
    for (const char character : text) {
        if (character < ' ' || character > '~')
            return false;
    }
    return true;
}

// Keeps the canvas's bold state as it was when the scope began.
class BoldScope {
public:
    explicit BoldScope(PrintCanvas& canvas)
        : canvas(canvas)
        , wasBold(canvas.isBold())
    {
        canvas.setBold(true);
    }
    ~BoldScope() { canvas.setBold(wasBold); }
    BoldScope(const BoldScope&) = delete;
    BoldScope& operator=(const BoldScope&) = delete;

private:
    PrintCanvas& canvas;
    bool wasBold;
};

} // namespace

PageOutput::PageOutput(PrintCanvas& canvas, const PageSettings& settings)
    : canvas(canvas)
    , settings(settings)
    , PageReserve(settings.TopMargin + (settings.Headings ? settings.HeadingHeight : 0)
          + settings.BottomMargin + (settings.Footers ? settings.FooterHeight : 0))
{
}

int PageOutput::widthLeft() const
{
    return canvas.pageWidth() - (settings.LeftMargin + settings.RightMargin);
}

void PageOutput::beginJob(std::string_view title)
{
    // With no width, wrapping a line would never finish: refuse before a job is begun.
    if (widthLeft() <= 0) {
        throw PrintError("The print margins leave no room on the page: LeftMargin ("
            + std::to_string(settings.LeftMargin) + ") and RightMargin ("
            + std::to_string(settings.RightMargin) + ") take up the printable width ("
            + std::to_string(canvas.pageWidth())
            + ") or more. Change them in the [Print] section of the settings file.");
    }
    canvas.beginDoc(title);
    SetupPrintFont();
    startPage(title);
}

void PageOutput::endJob()
{
    if (settings.Footers)
        PrintFooter();
    if (spooling)
        spooling();
    canvas.endDoc();
}

void PageOutput::SetupPrintFont()
{
    canvas.setPrintFont();
    PrintWidth = widthLeft();
    LineHeight = canvas.textHeight("A");
}

void PageOutput::startPage(std::string_view title)
{
    if (settings.Headings)
        PrintHeading(title);
    else
        CurrentY = settings.TopMargin;
}

void PageOutput::PrintHeading(std::string_view Title)
{
    {
        const BoldScope bold(canvas);
        const int a = canvas.textWidth("A");
        const std::string dateTime = headingDateTime(dateTimeText ? dateTimeText() : std::string());
        const std::string page = "Page " + std::to_string(canvas.pageNumber());
        // The page number's place is counted from the printable area's left edge, without
        // LeftMargin.
        const int p = PrintWidth - 10 * a;
        if (headingLayout == HeadingLayout::List) {
            canvas.drawText(settings.LeftMargin, 0, dateTime);
        } else {
            const int cells = static_cast<int>(characterCount(dateTime)) + 4;
            const int dateX = p - cells * a;
            canvas.drawText(settings.LeftMargin, 0, shortenedTitle(Title, dateX - a - settings.LeftMargin));
            canvas.drawText(dateX, 0, dateTime);
        }
        canvas.drawText(p, 0, page);
    }
    CurrentY = settings.TopMargin + settings.HeadingHeight;
}

// The title whole when it is narrower than maxWidth, else the start of its directory part, "…"
// and its file name, with as much of the start as keeps it within maxWidth. The name is kept
// whole even when it alone is wider.
std::string PageOutput::shortenedTitle(std::string_view title, int maxWidth) const
{
    if (canvas.textWidth(title) <= maxWidth)
        return std::string(title);
    static constexpr std::string_view Ellipsis = "\u2026";
    const std::size_t slash = title.rfind('/');
    const std::string_view directory = slash == std::string_view::npos ? std::string_view() : title.substr(0, slash);
    const std::string end = std::string(Ellipsis) + std::string(title.substr(directory.size()));
    const auto withStart = [&](std::size_t characters) {
        return std::string(directory.substr(0, characterPrefixSize(directory, characters))) + end;
    };
    // Widths grow with the start kept: halve the range of its length.
    std::size_t fits = 0;
    std::size_t tooWide = characterCount(directory) + 1;
    while (tooWide - fits > 1) {
        const std::size_t middle = fits + (tooWide - fits) / 2;
        if (canvas.textWidth(withStart(middle)) <= maxWidth)
            fits = middle;
        else
            tooWide = middle;
    }
    return withStart(fits);
}

std::string PageOutput::footerText()
{
    return cutText(std::string(AppInfo::WindowTitle) + " " + AppInfo::versionText() + "  "
        + AppInfo::AuthorLine);
}

std::string PageOutput::headingDateTime(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), asciiLower);
    return lower;
}

void PageOutput::PrintFooter()
{
    const std::string text = footerText();
    const BoldScope bold(canvas);
    const int a = canvas.textWidth("A");
    // Centred by its character count, not its measured width.
    const int x = (PrintWidth - static_cast<int>(characterCount(text)) * a) / 2 + settings.LeftMargin;
    const int y = canvas.pageHeight() - (settings.BottomMargin + settings.FooterHeight);
    canvas.drawText(x, y, text);
}

std::size_t PageOutput::charactersOfWidestWidth(int width) const
{
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::max(width, 0) / canvas.widestCharacterWidth()));
}

std::size_t PageOutput::CharsToFill(std::string_view Text, int MaxWidth) const
{
    // The smallest count of leading characters whose width reaches MaxWidth. Widths grow with
    // every character, so the count is bracketed by a prefix of as many of the widest characters
    // as the width holds, grown by steps that double, and then found by halving the bracket: no
    // more is measured than about what one line holds, however long the rest of the text.
    const auto widthOf = [&](std::size_t size) { return canvas.textWidth(Text.substr(0, size)); };
    if (widthOf(0) >= MaxWidth)
        return 0;
    std::size_t low = 0;
    std::size_t high = charactersOfWidestWidth(MaxWidth);
    std::size_t step = std::max<std::size_t>(1, high / 16);
    for (;;) {
        const std::size_t size = characterPrefixSize(Text, high);
        if (widthOf(size) >= MaxWidth)
            break;
        if (size == Text.size())
            return characterCount(Text);
        low = high;
        high += step;
        step *= 2;
    }
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (widthOf(characterPrefixSize(Text, middle)) >= MaxWidth)
            high = middle;
        else
            low = middle;
    }
    return high;
}

bool PageOutput::fitsOnLine(std::string_view text) const
{
    // Most lines are short plain text: an upper bound of their width answers without shaping
    // them, which is a good part of what a line costs to print.
    const auto widest = static_cast<std::size_t>(canvas.widestCharacterWidth());
    if (text.size() * widest < static_cast<std::size_t>(PrintWidth) && isPrintableAscii(text))
        return true;
    // A long text is measured by prefixes a little longer than a line of the widest characters,
    // doubled while they fit, so that it is not measured whole for each of its printed pieces.
    const std::size_t first = charactersOfWidestWidth(PrintWidth);
    for (std::size_t characters = first + first / 8 + 1;; characters *= 2) {
        const std::size_t size = characterPrefixSize(text, characters);
        const bool whole = size == text.size();
        const bool fits = canvas.textWidth(text.substr(0, size)) < PrintWidth;
        if (whole || !fits)
            return fits;
    }
}

void PageOutput::PrintLines(std::string_view Title, std::span<const std::string> Lines)
{
    bool fetch = true;
    std::size_t i = 0;
    std::string_view cur;
    for (;;) {
        if (betweenLines)
            betweenLines();
        if (i >= Lines.size() || cancelRequested())
            break;
        // Lines are never cut: a long one is wrapped like any other.
        if (fetch)
            cur = Lines[i];
        if (fitsOnLine(cur)) {
            canvas.drawText(settings.LeftMargin, CurrentY, cur);
            fetch = true;
        } else {
            const std::size_t n = CharsToFill(cur, PrintWidth);
            const std::size_t size = characterPrefixSize(cur, n);
            canvas.drawText(settings.LeftMargin, CurrentY, cur.substr(0, size));
            cur.remove_prefix(size);
            // A piece that ends the line exactly leaves nothing over: no empty line follows it.
            fetch = cur.empty();
        }
        CurrentY += LineHeight;
        // The whole reserve is subtracted, the top allowance as well as the bottom one.
        if (CurrentY > canvas.pageHeight() - PageReserve)
            breakPage(Title);
        if (fetch)
            ++i;
    }
}

void PageOutput::breakPage(std::string_view title)
{
    if (settings.Footers)
        PrintFooter();
    if (spooling)
        spooling();
    canvas.newPage();
    startPage(title);
}
