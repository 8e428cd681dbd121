/*
 * Packs lines into shared buffers; records hold offsets, because pointers would dangle when the
 * buffers grow.
 */
#include "run/HitBlock.h"

void HitBlock::add(const HitLine& line)
{
    // The offsets must be taken before the buffers are appended to.
    lines.push_back({line.number, bytes.size(), line.text.size(), marks.size(), line.marks.size(), line.isContext,
        line.startsGroup});
    bytes.append(line.text);
    marks.insert(marks.end(), line.marks.begin(), line.marks.end());
}

void HitBlock::clear()
{
    bytes.clear();
    lines.clear();
    marks.clear();
}
