#pragma once

#include "settings/SettingsSchema.h"

class IniContents;
class IniFile;

// The print dialog's keys in section "Print" of the settings file.
struct PrintSettings {
    int LeftMargin = PrintSection::LeftMargin.defaultValue;
    int TopMargin = PrintSection::TopMargin.defaultValue;
    int RightMargin = PrintSection::RightMargin.defaultValue;
    int BottomMargin = PrintSection::BottomMargin.defaultValue;
    int PrintInfo = PrintSection::PrintInfo.defaultValue; // the marked item: 0, 1, 2, or -1 for none
    bool Headings = PrintSection::Headings.defaultValue;
    bool Footers = PrintSection::Footers.defaultValue;

    // A margin outside the range of a 16-bit integer reads as its default; PrintInfo is held to
    // -1 ... 2 as the radio group holds it.
    static PrintSettings read(const IniContents& stored);
    // The seven keys in their order, the four margins, PrintInfo, Headings, Footers, as one
    // replacement of the file.
    void write(IniFile& ini) const;
};
