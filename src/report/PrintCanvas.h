#pragma once

#include <string_view>

// What the page output draws on: a printer's pages in device units (dots), origin at the top
// left of the printable area, y growing downwards. Texts are UTF-8; a text is drawn with the top
// of its character cell at y.
class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    // A job: beginDoc makes the page number 1; endDoc sends the pages to the printer. The job's
    // name is the printed file's for the contents report, empty for the list reports.
    virtual void beginDoc(std::string_view jobName) = 0;
    virtual void endDoc() = 0;
    // Ends the current page and starts the next; the page number grows by one.
    virtual void newPage() = 0;
    virtual int pageNumber() const = 0;

    // The printable width and height; valid before beginDoc as well.
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;

    // Black "Courier New" (or the nearest fixed-pitch face), 10 points, no style.
    virtual void setPrintFont() = 0;
    virtual bool isBold() const = 0;
    virtual void setBold(bool bold) = 0;

    virtual int textWidth(std::string_view text) const = 0;
    // No printable ASCII character of the current font is wider than this.
    virtual int widestCharacterWidth() const = 0;
    virtual int textHeight(std::string_view text) const = 0;
    virtual void drawText(int x, int y, std::string_view text) = 0;
};
