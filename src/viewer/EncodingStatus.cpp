#include "viewer/EncodingStatus.h"

#include "text/TextFileCodec.h"

#include <QMainWindow>
#include <QStatusBar>

namespace {

QString lineEndName(const DecodedText& format)
{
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
    bar->addPermanentWidget(this);
    window.setStatusBar(bar);
}

QString EncodingStatus::textFor(const DecodedText& format)
{
    return encodingName(format.encoding) + QStringLiteral("  ") + lineEndName(format);
}

void EncodingStatus::showFormat(const DecodedText* format)
{
    setText(format ? textFor(*format) : QString());
}
