/*
 * Copies the option values from the stored INI contents into a plain struct, and puts them back as
 * writes in a batch.
 */
#include "settings/UserOptions.h"

#include "settings/IniBatch.h"
#include "settings/IniContents.h"

UserOptions UserOptions::read(const IniContents& stored)
{
    // Starts from the defaults: a field added to the struct but not read here would keep its
    // default whatever is stored.
    UserOptions options;
    options.HistoryListSize = stored.read(OptionsSection::HistoryListSize);
    options.RemoveConfirm = stored.read(OptionsSection::RemoveConfirm);
    options.SaveWindowPos = stored.read(OptionsSection::SaveWindowPos);
    options.FontName = stored.read(OptionsSection::FontName);
    return options;
}

void UserOptions::addTo(IniBatch& batch) const
{
    batch.writeInteger(OptionsSection::HistoryListSize, HistoryListSize)
        .writeBool(OptionsSection::RemoveConfirm, RemoveConfirm)
        .writeBool(OptionsSection::SaveWindowPos, SaveWindowPos)
        .writeString(OptionsSection::FontName, FontName);
}
