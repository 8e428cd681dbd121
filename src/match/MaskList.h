#pragma once

#include <string>
#include <string_view>
#include <vector>

// The masks of a mask text split at every ";". Nothing is trimmed or skipped: "a;;b" gives an
// empty mask in the middle, and a trailing ";" an empty last mask.
std::vector<std::string> splitMaskText(std::string_view maskText);
