#pragma once

class IniBatch;
class IniContents;

// Whether Delete moves files to the desktop's trash instead of deleting them for good: the key
// DeleteToTrash of the section SearchOptions, off unless set.
namespace DeleteToTrashSetting {

bool read(const IniContents& stored);
void write(IniBatch& batch, bool on);

} // namespace DeleteToTrashSetting
