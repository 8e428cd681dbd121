#pragma once

#include "base/DirStr.h"

#include <string>
#include <string_view>

// Dir receives everything up to and including the last "/", Name the rest; a path without "/"
// gives an empty Dir and the whole path as Name.
void SplitPath(std::string_view Path, DirStr& Dir, std::string& Name);

// The directory part of Path (as SplitPath takes it) climbed LevelCount + 1 levels: 0 gives the
// parent of that directory, 1 its grandparent, -1 the directory part unchanged. Each result
// ends in "/"; climbing stops at the root.
DirStr StripDirs(std::string_view Path, int LevelCount);

// Path lexically put in front of a relative mask, with "." and empty segments dropped and ".."
// taking the segment before it away; an absolute mask stands on its own. Directory is
// absolute.
std::string ExpandPath(std::string_view Directory, std::string_view Mask);

// The part of Path after its last "/".
std::string_view nameOf(std::string_view Path);

// The directory part of Path without its final "/": "." when there is none, "/" for the root.
std::string_view directoryOf(std::string_view Path);

// The name part of Path without its extension. A leading "." marks a hidden file, not an
// extension.
std::string_view stemOf(std::string_view Path);

// Directory made absolute against the current directory and lexically normal, without a trailing
// "/" except for "/" itself; empty stays empty. The one form a start directory takes.
std::string normalDirectory(std::string_view Directory);
