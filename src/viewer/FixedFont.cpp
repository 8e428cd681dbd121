#include "viewer/FixedFont.h"

#include <QFontDatabase>

bool FixedFont::isAcceptableName(const QString& name)
{
    return QFontDatabase::families().contains(name) && QFontDatabase::isFixedPitch(name);
}

QFont FixedFont::renderedFont() const
{
    QFont font = isAcceptableName(name) ? QFont(name) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A fixed-pitch face needs no shaping; without it a long line lays out several times faster.
    font.setStyleStrategy(QFont::PreferNoShaping);
    if (size > 0)
        font.setPointSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

void FixedFont::takeFrom(const QFont& font)
{
    // The face drawn in place of a name no font carries ("Fixedsys") is not the user's choice.
    // The dialog's list spells it as it likes: "monospace" comes back as "Monospace".
    const bool offeredInstead = !isAcceptableName(name)
        && font.family().compare(renderedFont().family(), Qt::CaseInsensitive) == 0;
    if (isAcceptableName(font.family()) && !offeredInstead)
        name = font.family();
    if (font.pointSize() > 0)
        size = font.pointSize();
    bold = font.bold();
    italic = font.italic();
    underline = font.underline();
    strikeOut = font.strikeOut();
}
