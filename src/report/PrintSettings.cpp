/*
 * Loads the print settings from the "Print" section of an ini file and stores them there again.
 * Both directions use the same key names, so a key changed in one must be changed in the other.
 */
#include "report/PrintSettings.h"

#include "engine/IniBatch.h"
#include "engine/IniFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr const char* Section = "Print";

// Accepts a margin within the signed 16-bit range, negative ones included. A value outside it is
// replaced by the default, not clamped: 32767 is kept, 32768 gives defaultValue.
int readMargin(const IniFile& ini, const char* key, int defaultValue)
{
    const std::int32_t value = ini.readInteger(Section, key, defaultValue);
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return defaultValue;
    return value;
}

} // namespace

PrintSettings PrintSettings::read(const IniFile& ini)
{
    // The members' initial values serve as the defaults for the reads below.
    PrintSettings stored;
    stored.LeftMargin = readMargin(ini, "LeftMargin", stored.LeftMargin);
    stored.TopMargin = readMargin(ini, "TopMargin", stored.TopMargin);
    stored.RightMargin = readMargin(ini, "RightMargin", stored.RightMargin);
    stored.BottomMargin = readMargin(ini, "BottomMargin", stored.BottomMargin);
    stored.Headings = ini.readBool(Section, "Headings", stored.Headings);
    stored.Footers = ini.readBool(Section, "Footers", stored.Footers);
    // Unlike a margin, an out-of-range value moves to the nearest limit: 7 becomes 2 and -5
    // becomes -1.
    stored.PrintInfo = std::clamp(ini.readInteger(Section, "PrintInfo", stored.PrintInfo), -1, 2);
    return stored;
}

void PrintSettings::write(IniFile& ini) const
{
    IniBatch batch;
    batch.writeInteger(Section, "LeftMargin", LeftMargin)
        .writeInteger(Section, "TopMargin", TopMargin)
        .writeInteger(Section, "RightMargin", RightMargin)
        .writeInteger(Section, "BottomMargin", BottomMargin)
        .writeInteger(Section, "PrintInfo", PrintInfo)
        .writeBool(Section, "Headings", Headings)
        .writeBool(Section, "Footers", Footers);
    ini.write(batch);
}
