#pragma once

#include <string>

// The directory part of a path: every directory name followed by "/", so "/usr/include/" or
// "/" for the root. Never cut to a length.
using DirStr = std::string;
