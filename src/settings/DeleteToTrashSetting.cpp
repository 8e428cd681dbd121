/*
 * Reading and writing name the same schema entry, so the section and key cannot drift apart
 * between the two.
 */
#include "settings/DeleteToTrashSetting.h"

#include "settings/IniBatch.h"
#include "settings/IniContents.h"
#include "settings/SettingsSchema.h"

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
