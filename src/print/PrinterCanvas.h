#pragma once

#include "report/PrintCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

#include <array>

class PrintTarget;

// The page output's canvas on the application's printer: the print font is "Courier New"
// 10 points, or the nearest fixed-pitch face when that is not installed.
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

private:
    // The print font as the printer's resolution sizes it, plain or bold.
    struct Face {
        QFont font;
        QFontMetrics metrics;
        QRawFont glyphs;
    };
    Face faceFor(bool bold) const;
    const Face& face() const { return faces[bold ? 1 : 0]; }
    void drawGlyphs(int x, int y, const QString& text);

    PrintTarget& target;
    QPainter painter;
    std::array<Face, 2> faces;
    bool bold = false;
    int page = 0;
};
