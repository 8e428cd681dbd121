#pragma once

#include "match/TFileMaskTextObject.h"

#include <array>

// The ten built-in file types, in the order the file-type drop-down lists them.
inline constexpr std::size_t FileTypeCount = 10;
const std::array<TFileMaskTextObject, FileTypeCount>& builtInFileTypes();
