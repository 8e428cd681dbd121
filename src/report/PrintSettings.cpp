/*
 * Moves the print dialog's settings between the settings file's contents and a plain struct.
 * Reading repairs numbers that are out of range, so a hand-edited file still gives usable types of
 * value. Writing gathers all the keys in one batch before the file is touched.
 */
#include "report/PrintSettings.h"

#include "settings/IniBatch.h"
#include "settings/IniContents.h"
#include "settings/IniFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int readMargin(const IniContents& stored, const IntegerSetting& margin)
{
    const std::int32_t value = stored.read(margin);
    // The limits are -32768 and 32767, both accepted: 40000 gives the default, while a negative
    // margin such as -20 is kept.
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return margin.defaultValue;
    return value;
}

} // namespace

PrintSettings PrintSettings::read(const IniContents& stored)
{
    PrintSettings settings;
    settings.LeftMargin = readMargin(stored, PrintSection::LeftMargin);
    settings.TopMargin = readMargin(stored, PrintSection::TopMargin);
    settings.RightMargin = readMargin(stored, PrintSection::RightMargin);
    settings.BottomMargin = readMargin(stored, PrintSection::BottomMargin);
    settings.Headings = stored.read(PrintSection::Headings);
    settings.Footers = stored.read(PrintSection::Footers);
    // Unlike a margin, an outlying value moves to the nearest limit: 7 becomes 2 and -5 becomes
    // -1.
    settings.PrintInfo = std::clamp(stored.read(PrintSection::PrintInfo), -1, 2);
    return settings;
}

void PrintSettings::write(IniFile& ini) const
{
    IniBatch batch;
    batch.writeInteger(PrintSection::LeftMargin, LeftMargin)
        .writeInteger(PrintSection::TopMargin, TopMargin)
        .writeInteger(PrintSection::RightMargin, RightMargin)
        .writeInteger(PrintSection::BottomMargin, BottomMargin)
        .writeInteger(PrintSection::PrintInfo, PrintInfo)
        .writeBool(PrintSection::Headings, Headings)
        .writeBool(PrintSection::Footers, Footers);
    ini.write(batch);
}
