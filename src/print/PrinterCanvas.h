#pragma once

#include "report/PrintCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageRanges>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <string>
#include <vector>

class PrintTarget;

// The page output's canvas on the application's printer: the print font is "Courier New"
// 10 points, or the nearest fixed-pitch face when that is not installed. Only the pages of the
// setup dialog's page range reach the printer. Copies are the printer's to make; where it makes
// none (a PDF file), the canvas draws the pages again, collated or not as the setup asked.
class PrinterCanvas final : public PrintCanvas {
public:
    explicit PrinterCanvas(PrintTarget& target);
    ~PrinterCanvas() override;

    void beginDoc(std::string_view jobName) override;
    void endDoc() override;
    void newPage() override;
    int pageNumber() const override { return page; }
    int pageWidth() const override;
    int pageHeight() const override;
    void setPrintFont() override;
    bool isBold() const override { return bold; }
    void setBold(bool bold) override;
    int textWidth(std::string_view text) const override;
    int widestCharacterWidth() const override;
    int textHeight(std::string_view text) const override;
    void drawText(int x, int y, std::string_view text) override;

    static QFont printFont();

    // The job's pages after the page range's last are not printed: nothing need be laid out.
    bool isPastLastPage() const;

private:
    // The print font as the printer's resolution sizes it, plain or bold.
    struct Face {
        QFont font;
        QFontMetrics metrics;
        QRawFont glyphs;
    };
    struct DrawnText {
        int x;
        int y;
        bool bold;
        std::string text;
    };
    using Page = std::vector<DrawnText>;

    Face faceFor(bool bold) const;
    const Face& face() const { return faces[bold ? 1 : 0]; }
    void paint(int x, int y, std::string_view text);
    void drawGlyphs(int x, int y, const QString& text);
    bool isInRange(int number) const;
    void openJob();
    void startPrinterPage();
    void startPage();
    void endPage();
    void drawAgain(const Page& drawn);

    PrintTarget& target;
    QPainter painter;
    std::array<Face, 2> faces;
    bool bold = false;
    int page = 0;
    std::string jobName;
    QPageRanges range;    // empty: every page
    int copiesToDraw = 1; // 1 when the printer makes the copies
    bool collate = true;
    bool pageInRange = false;
    int printerPages = 0;   // pages begun on the printer in this job
    std::vector<Page> kept; // the pages drawn so far, while copies are to be drawn again
};
