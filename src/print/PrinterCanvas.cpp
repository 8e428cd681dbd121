#include "print/PrinterCanvas.h"

#include "print/PrintTarget.h"
#include "report/PrintError.h"
#include "widgets/PathText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPrinter>

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

PrinterCanvas::PrinterCanvas(PrintTarget& target)
    : target(target)
    , font(printFont())
    , metrics(font, &target.printer())
{
}

PrinterCanvas::~PrinterCanvas()
{
    if (painter.isActive())
        painter.end();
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

void PrinterCanvas::beginDoc(std::string_view jobName)
{
    target.prepareJob(pathToText(std::string(jobName)));
    if (!painter.begin(&target.printer()))
        throw PrintError("Couldn't start printing to " + target.destinationText().toStdString() + ".");
    page = 1;
}

void PrinterCanvas::endDoc()
{
    painter.end();
    if (target.printer().printerState() == QPrinter::Error)
        throw PrintError("The printer reported an error: " + target.destinationText().toStdString() + ".");
}

void PrinterCanvas::newPage()
{
    target.printer().newPage();
    ++page;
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
    painter.setPen(Qt::black);
    useFont(printFont());
}

void PrinterCanvas::setBold(bool bold)
{
    QFont changed = font;
    changed.setBold(bold);
    useFont(changed);
}

void PrinterCanvas::useFont(const QFont& newFont)
{
    font = newFont;
    metrics = QFontMetrics(font, &target.printer());
    if (painter.isActive())
        painter.setFont(font);
}

int PrinterCanvas::textWidth(std::string_view text) const
{
    return metrics.horizontalAdvance(fromUtf8(text));
}

int PrinterCanvas::widestCharacterWidth() const
{
    // One more than the font's widest advance, which Qt rounds to whole dots.
    return metrics.maxWidth() + 1;
}

int PrinterCanvas::textHeight(std::string_view) const
{
    return metrics.height();
}

void PrinterCanvas::drawText(int x, int y, std::string_view text)
{
    painter.drawText(x, y + metrics.ascent(), fromUtf8(text));
}
