#include "print/PrinterCanvas.h"

#include "print/PrintTarget.h"
#include "report/PrintError.h"
#include "widgets/PathText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPrinter>

#include <algorithm>

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isPrintableAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char character) { return character >= ' ' && character <= '~'; });
}

} // namespace

PrinterCanvas::PrinterCanvas(PrintTarget& target)
    : target(target)
    , faces{faceFor(false), faceFor(true)}
{
}

PrinterCanvas::~PrinterCanvas()
{
    if (!painter.isActive())
        return;
    painter.end();
    target.abandonJob();
}

QFont PrinterCanvas::printFont()
{
    QFont print(QStringLiteral("Courier New"));
    print.setPointSize(10);
    print.setStyleHint(QFont::TypeWriter);
    print.setFixedPitch(true);
    // The wrapping counts characters as cells: a proportional stand-in would break that.
    if (!QFontInfo(print).fixedPitch())
        print.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    return print;
}

PrinterCanvas::Face PrinterCanvas::faceFor(bool isBold) const
{
    QFont font = printFont();
    font.setBold(isBold);
    const QFont sized(font, &target.printer());
    return {font, QFontMetrics(font, &target.printer()), QRawFont::fromFont(sized)};
}

void PrinterCanvas::beginDoc(std::string_view name)
{
    jobName = std::string(name);
    page = 1;
    QPrinter& printer = target.printer();
    range = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    copiesToDraw = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    collate = printer.collateCopies();
    printerPages = 0;
    kept.clear();
    startPage();
}

// The printer's job begins with its first page in the range, so that a job with none is no job.
void PrinterCanvas::openJob()
{
    target.prepareJob(pathToText(jobName));
    if (!painter.begin(&target.printer())) {
        target.abandonJob();
        throw PrintError("Couldn't start printing to " + target.destinationText().toStdString() + ".");
    }
    painter.setPen(Qt::black);
    painter.setFont(face().font);
}

bool PrinterCanvas::isInRange(int number) const
{
    return range.isEmpty() || range.contains(number);
}

bool PrinterCanvas::isPastLastPage() const
{
    return !range.isEmpty() && page > range.lastPage();
}

// The printer's first page is begun with the job; every further one by newPage.
void PrinterCanvas::startPrinterPage()
{
    if (printerPages++ == 0)
        openJob();
    else
        target.printer().newPage();
}

void PrinterCanvas::startPage()
{
    pageInRange = isInRange(page);
    if (!pageInRange)
        return;
    startPrinterPage();
    if (copiesToDraw > 1)
        kept.emplace_back();
}

void PrinterCanvas::endPage()
{
    if (!pageInRange || copiesToDraw == 1 || collate)
        return;
    const Page drawn = std::move(kept.back());
    kept.pop_back();
    for (int copy = 1; copy < copiesToDraw; ++copy)
        drawAgain(drawn);
}

void PrinterCanvas::drawAgain(const Page& drawn)
{
    const bool wasBold = bold;
    startPrinterPage();
    for (const DrawnText& item : drawn) {
        setBold(item.bold);
        paint(item.x, item.y, item.text);
    }
    setBold(wasBold);
}

void PrinterCanvas::endDoc()
{
    endPage();
    for (int copy = 1; copy < copiesToDraw; ++copy) {
        for (const Page& drawn : kept)
            drawAgain(drawn);
    }
    kept.clear();
    if (!painter.isActive())
        return;
    painter.end();
    if (target.printer().printerState() == QPrinter::Error) {
        target.abandonJob();
        throw PrintError("The printer reported an error: " + target.destinationText().toStdString() + ".");
    }
    target.finishJob();
}

void PrinterCanvas::newPage()
{
    endPage();
    ++page;
    startPage();
}

int PrinterCanvas::pageWidth() const
{
    return target.printer().width();
}

int PrinterCanvas::pageHeight() const
{
    return target.printer().height();
}

void PrinterCanvas::setPrintFont()
{
    // A printer or paper chosen in the setup dialog may size the font anew.
    faces = {faceFor(false), faceFor(true)};
    if (painter.isActive())
        painter.setPen(Qt::black);
    setBold(false);
}

void PrinterCanvas::setBold(bool value)
{
    bold = value;
    if (painter.isActive())
        painter.setFont(face().font);
}

int PrinterCanvas::textWidth(std::string_view text) const
{
    return face().metrics.horizontalAdvance(fromUtf8(text));
}

int PrinterCanvas::widestCharacterWidth() const
{
    // One more than the font's widest advance, which Qt rounds to whole dots.
    return face().metrics.maxWidth() + 1;
}

int PrinterCanvas::textHeight(std::string_view) const
{
    return face().metrics.height();
}

void PrinterCanvas::drawText(int x, int y, std::string_view text)
{
    if (!pageInRange)
        return;
    if (copiesToDraw > 1)
        kept.back().push_back({x, y, bold, std::string(text)});
    paint(x, y, text);
}

void PrinterCanvas::paint(int x, int y, std::string_view text)
{
    const QString string = fromUtf8(text);
    if (!text.empty() && isPrintableAscii(text))
        drawGlyphs(x, y, string);
    else
        painter.drawText(x, y + face().metrics.ascent(), string);
}

// Plain ASCII in the one fixed-pitch face needs no shaping: its glyphs are placed by their
// advances, as shaping would place them, at a good part less of what a line costs to print.
// Other text goes through the full layout, which also finds faces for characters the print
// face lacks.
void PrinterCanvas::drawGlyphs(int x, int y, const QString& text)
{
    const QRawFont& glyphFont = face().glyphs;
    const QList<quint32> glyphs = glyphFont.glyphIndexesForString(text);
    const QList<QPointF> advances = glyphFont.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    qreal at = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(at, 0));
        at += advance.x();
    }
    QGlyphRun run;
    run.setRawFont(glyphFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(x, y + face().metrics.ascent()), run);
}
