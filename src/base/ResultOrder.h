#pragma once

#include <string_view>

// The order of the result list: paths compared ignoring the case of ASCII letters, ties broken
// by byte order so that names differing only in case keep a stable place.
bool resultPrecedes(std::string_view left, std::string_view right);
