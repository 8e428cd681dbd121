/*
 * Keeps a line end as an integer property of a block format, where a missing property means none
 * is stored; storing changes only the format object, which the caller still has to apply to the
 * block.
 */
#include "viewer/BlockLineEnd.h"

#include <QTextBlock>
#include <QTextBlockFormat>

std::optional<LineEnd> BlockLineEnd::stored(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    if (!format.hasProperty(Property))
        return std::nullopt;
    return LineEnd(format.intProperty(Property));
}

void BlockLineEnd::store(QTextBlockFormat& format, std::optional<LineEnd> end)
{
    if (end)
        format.setProperty(Property, int(*end));
    else
        format.clearProperty(Property);
}
