#include "engine/DeleteToTrashSetting.h"

#include "engine/IniFile.h"

namespace DeleteToTrashSetting {

bool read(const IniFile& ini)
{
    return ini.readBool(Section, Key, false);
}

void write(IniFile& ini, bool on)
{
    ini.writeBool(Section, Key, on);
}

} // namespace DeleteToTrashSetting
