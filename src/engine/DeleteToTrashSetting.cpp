/*
 * Reads and writes the setting through one shared schema entry, so both sides agree on section,
 * key and default.
 */
#include "engine/DeleteToTrashSetting.h"

#include "engine/IniBatch.h"
#include "engine/IniContents.h"
#include "engine/SettingsSchema.h"

namespace DeleteToTrashSetting {

bool read(const IniContents& stored)
{
    return stored.read(SearchOptionsSection::DeleteToTrash);
}

void write(IniBatch& batch, bool on)
{
    batch.writeBool(SearchOptionsSection::DeleteToTrash, on);
}

} // namespace DeleteToTrashSetting
