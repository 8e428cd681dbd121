#pragma once

#include "report/PageSettings.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class PrintCanvas;

// Puts lines of text on printer pages: one fixed-pitch font, lines wrapped at the printable
// width, a bold heading at the top and a bold footer at the bottom of each page when asked for,
// page breaks by a fixed vertical reserve, and a stop between lines on cancel. One object serves
// one Print step, which may print several jobs.
class PageOutput {
public:
    PageOutput(PrintCanvas& canvas, const PageSettings& settings);

    // The locale's short date, a blank and its long time, taken anew for every heading.
    std::function<std::string()> dateTimeText;
    // Lets pending events run: at every page break and job end (where a printer spools), and
    // between lines.
    std::function<void()> spooling;
    std::function<void()> betweenLines;
    std::function<bool()> shouldCancel;

    void setHeadingLayout(HeadingLayout layout) { headingLayout = layout; }

    // The job frame of every report: BeginDoc, the print font, the first page's start; then the
    // body; then the last footer and EndDoc. beginJob throws PrintError, before any job begins,
    // when the margins leave no printable width.
    void beginJob(std::string_view title);
    void endJob();

    void SetupPrintFont();
    void startPage(std::string_view title);
    void PrintHeading(std::string_view Title);
    void PrintFooter();
    std::size_t CharsToFill(std::string_view Text, int MaxWidth) const;
    void PrintLines(std::string_view Title, std::span<const std::string> Lines);

    bool cancelRequested() const { return shouldCancel && shouldCancel(); }
    int printWidth() const { return PrintWidth; }
    int lineHeight() const { return LineHeight; }
    int currentY() const { return CurrentY; }
    int pageReserve() const { return PageReserve; }

    // "Rummage For Windows Version 3.0  " and the author line.
    static std::string footerText();
    // The date-time text as a heading shows it: only the letters A to Z are lower-cased.
    static std::string headingDateTime(std::string_view text);

private:
    int widthLeft() const;
    bool fitsOnLine(std::string_view text) const;
    // How many of the widest characters a width holds, at least one.
    std::size_t charactersOfWidestWidth(int width) const;
    void breakPage(std::string_view title);
    std::string shortenedTitle(std::string_view title, int maxWidth) const;

    PrintCanvas& canvas;
    PageSettings settings;
    HeadingLayout headingLayout = HeadingLayout::List;
    int PageReserve = 0;
    int PrintWidth = 0;
    int LineHeight = 0;
    int CurrentY = 0;
};
