#pragma once

class IniFile;

// The print dialog's keys in section "Print" of the settings file.
struct PrintSettings {
    int LeftMargin = 100;
    int TopMargin = 100;
    int RightMargin = 100;
    int BottomMargin = 50;
    int PrintInfo = 0; // the marked item: 0, 1, 2, or -1 for none
    bool Headings = true;
    bool Footers = true;

    // A margin outside the range of a 16-bit integer reads as its default; PrintInfo is held to
    // -1 ... 2 as the radio group holds it.
    static PrintSettings read(const IniFile& ini);
    // The seven keys in their order, the four margins, PrintInfo, Headings, Footers, as one
    // replacement of the file.
    void write(IniFile& ini) const;
};
