#pragma once

#include "report/PrintCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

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
    bool isBold() const override { return font.bold(); }
    void setBold(bool bold) override;
    int textWidth(std::string_view text) const override;
    int widestCharacterWidth() const override;
    int textHeight(std::string_view text) const override;
    void drawText(int x, int y, std::string_view text) override;

    static QFont printFont();

private:
    void useFont(const QFont& newFont);

    PrintTarget& target;
    QPainter painter;
    QFont font;
    QFontMetrics metrics;
    int page = 0;
};
