/*
 * Measures text by arithmetic, so a test can work out by hand where things must land, and stores
 * each drawn text instead of printing it. Print code drives it through PrintCanvas: beginDoc
 * starts the page count at 1, newPage raises it, and drawText stamps the current page and bold
 * state on the record it adds. Tests read those records and the counters afterwards. A new job
 * restarts the page counts only; the records and job counters run on.
 */
#pragma once

#include "base/TextLimit.h"
#include "report/PrintCanvas.h"

#include <string>
#include <vector>

// A printer of fixed character width and height that keeps every drawn text.
class FakeCanvas final : public PrintCanvas {
public:
    struct Drawn {
        int page;
        int x;
        int y;
        std::string text;
        bool bold;
    };

    FakeCanvas(int pageWidth, int pageHeight, int charWidth = 10, int charHeight = 50)
        : width(pageWidth)
        , height(pageHeight)
        , charWidth(charWidth)
        , charHeight(charHeight)
    {
    }

    void beginDoc(std::string_view) override
    {
        ++jobsBegun;
        page = 1;
        pagesInJob = 1;
    }
    void endDoc() override { ++jobsEnded; }
    void newPage() override
    {
        ++page;
        ++pagesInJob;
    }
    int pageNumber() const override { return page; }
    int pageWidth() const override { return width; }
    int pageHeight() const override { return height; }
    void setPrintFont() override
    {
        fontSet = true;
        bold = false;
    }
    bool isBold() const override { return bold; }
    void setBold(bool value) override { bold = value; }
    int textWidth(std::string_view text) const override
    {
        measuredCharacters += characterCount(text);
        return static_cast<int>(characterCount(text)) * charWidth;
    }
    int widestCharacterWidth() const override { return charWidth; }
    int textHeight(std::string_view) const override { return charHeight; }
    void drawText(int x, int y, std::string_view text) override
    {
        drawn.push_back({page, x, y, std::string(text), bold});
    }

    // The texts drawn in the body (not bold), in order.
    std::vector<std::string> bodyTexts() const
    {
        std::vector<std::string> texts;
        for (const Drawn& item : drawn) {
            if (!item.bold)
                texts.push_back(item.text);
        }
        return texts;
    }
    // After two jobs this returns page 1 of both, because the records of the first job are kept
    // while page starts again at 1.
    std::vector<Drawn> onPage(int number) const
    {
        std::vector<Drawn> items;
        for (const Drawn& item : drawn) {
            if (item.page == number)
                items.push_back(item);
        }
        return items;
    }

    int width;
    int height;
    int charWidth;
    int charHeight;
    int page = 0;
    int pagesInJob = 0;
    int jobsBegun = 0;
    int jobsEnded = 0;
    bool fontSet = false;
    bool bold = false;
    std::vector<Drawn> drawn;
    // Every character measured so far, counted once per measure.
    mutable std::size_t measuredCharacters = 0;
};
