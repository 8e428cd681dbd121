#pragma once

#include "settings/SettingsSchema.h"

#include <string>

class IniBatch;
class IniContents;

// The keys of section "Options" the options dialog edits, with the first-start values that its
// Defaults button shows. The main window reads them at start-up with the rest of the section.
struct UserOptions {
    int HistoryListSize = OptionsSection::HistoryListSize.defaultValue; // as stored, not held to a range
    bool RemoveConfirm = OptionsSection::RemoveConfirm.defaultValue;
    bool SaveWindowPos = OptionsSection::SaveWindowPos.defaultValue;
    std::string FontName = std::string(OptionsSection::FontName.defaultValue);

    bool operator==(const UserOptions&) const = default;

    static UserOptions read(const IniContents& stored);
    // The four keys in this order, for one replacement of the file.
    void addTo(IniBatch& batch) const;
};
