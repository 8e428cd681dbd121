#pragma once

#include "scan/TextPlace.h"

#include <cstdint>
#include <optional>
#include <string>

// How the viewer reads a file just opened: the encoding it decided on for the whole file.
enum class ShownEncoding {
    Latin1,
    Utf8,
    Utf8WithMark,
    Utf16
};

// A place of the engine's (TextPlace) as the viewer shows the file: its lines end at a line
// feed, a CR LF or a lone CR; columns and lengths count UTF-16 code units of the viewer's
// decoding, in which a byte-order mark is no character. The hits, the search and the viewer
// so select the same bytes, however the viewer decodes and breaks the lines around them.
struct ShownPlace {
    int line = 1; // from 1
    int column = 0;
    int length = 0;
    std::uint64_t loadedBy = 0; // the bytes from the file's start that hold the place

    // Reads the file up to the place; nothing when the file no longer holds it, or is read by
    // another rule than encoding (a UTF-16 mark and a viewer that read it otherwise).
    static std::optional<ShownPlace> of(const std::string& path, TextPlace place, ShownEncoding encoding);
};
