/*
 * Builds the window's status bar and fills its two labels, one for the caret's line and column and
 * one for the encoding, byte order mark and line ends. A null format empties both labels, so no
 * old caret position stays behind when nothing is open.
 */
#include "viewer/EncodingStatus.h"

#include "text/TextFileCodec.h"

#include <QMainWindow>
#include <QStatusBar>

namespace {

QString lineEndName(const DecodedText& format)
{
    // Mixed ends win over the usual one: a file with mostly CRLF and a few LF shows "mixed", not
    // "CRLF".
    if (format.mixedLineEnds)
        return QStringLiteral("mixed");
    switch (format.usualLineEnd) {
    case LineEnd::CrLf:
        return QStringLiteral("CRLF");
    case LineEnd::Cr:
        return QStringLiteral("CR");
    default:
        return QStringLiteral("LF");
    }
}

} // namespace

EncodingStatus::EncodingStatus(QMainWindow& window)
    : QLabel(&window)
{
    setObjectName(QStringLiteral("EncodingStatus"));
    setContentsMargins(6, 0, 6, 0);
    auto* bar = new QStatusBar(&window);
    bar->setSizeGripEnabled(false);
    caret = new QLabel(bar);
    caret->setObjectName(QStringLiteral("CaretStatus"));
    caret->setContentsMargins(6, 0, 6, 0);
    bar->addPermanentWidget(caret);
    bar->addPermanentWidget(this);
    window.setStatusBar(bar);
}

void EncodingStatus::showCaret(int line, int column)
{
    caret->setText(QStringLiteral("Ln %L1, Col %L2").arg(line).arg(column));
}

QString EncodingStatus::textFor(const DecodedText& format)
{
    const bool markShown = format.encoding == TextEncoding::Utf8 && format.hasByteOrderMark;
    return encodingName(format.encoding) + (markShown ? QStringLiteral(" BOM  ") : QStringLiteral("  ")) + lineEndName(format);
}

void EncodingStatus::showFormat(const DecodedText* format)
{
    setText(format ? textFor(*format) : QString());
    if (!format)
        caret->clear();
}
