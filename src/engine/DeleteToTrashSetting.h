#pragma once

class IniBatch;
class IniFile;

// Whether Delete moves files to the desktop's trash instead of deleting them for good: the key
// DeleteToTrash of the section SearchOptions, off unless set.
namespace DeleteToTrashSetting {

inline constexpr const char* Section = "SearchOptions";
inline constexpr const char* Key = "DeleteToTrash";

bool read(const IniFile& ini);
void write(IniBatch& batch, bool on);

} // namespace DeleteToTrashSetting
