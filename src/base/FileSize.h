#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A size as the user writes it: digits, optionally followed by K, M or G (either case) for
// KiB, MiB or GiB. Empty is 0, which means no limit. Nothing else is a size: no blanks, no sign,
// no fraction, nothing past 2^64 - 1.
std::optional<std::uint64_t> parseFileSize(std::string_view text);

// What both the command line and the Search Options dialog say of a text that is not a size.
std::string invalidFileSizeMessage(std::string_view text);
