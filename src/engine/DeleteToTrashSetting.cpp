/*
 * Loads the choice and adds it to a caller's batch, which the caller must still write.
 */
#include "engine/DeleteToTrashSetting.h"

#include "engine/IniBatch.h"
#include "engine/IniFile.h"

namespace DeleteToTrashSetting {

bool read(const IniFile& ini)
{
    return ini.readBool(Section, Key, false);
}

void write(IniBatch& batch, bool on)
{
    batch.writeBool(Section, Key, on);
}

} // namespace DeleteToTrashSetting
