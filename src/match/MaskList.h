#pragma once

#include <string>
#include <string_view>
#include <vector>

// The masks of a mask text split at every ";", without the blanks around each ("*.c; *.h" is
// "*.c" and "*.h"). Nothing is skipped: "a;;b" gives an empty mask in the middle, and a trailing
// ";" an empty last mask.
std::vector<std::string> splitMaskText(std::string_view maskText);

// A folder mask as a walk matches it: a trailing "/" names the same folder ("skip/" is "skip").
std::string_view folderMask(std::string_view mask);

// What the command line and the Search Options dialog say of folder masks when one of them is a
// path ("t/skip"), which no folder's own name can match; empty when every mask is a name.
std::string invalidFolderMasksMessage(std::string_view maskText);
