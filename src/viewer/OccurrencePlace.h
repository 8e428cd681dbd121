#pragma once

#include "match/SearchType.h"
#include "match/TextFinder.h"
#include "scan/ShownPlace.h"
#include "text/TextFileCodec.h"

#include <optional>
#include <string>

// Where the viewer selects in a listed file: the place is found by the engine's rule in the
// file's bytes (the search's own occurrence test, or a hit's place) and shown through the
// decoding the editor opened the file with, so that the viewer selects what the list and the
// hits found.
class OccurrencePlace {
public:
    // The first occurrence of the search text; nothing for an empty text.
    static std::optional<ShownPlace> first(const std::string& path, const std::string& text, SearchType type,
        LetterCase letterCase, const DecodedText& format);
    static std::optional<ShownPlace> of(const std::string& path, TextPlace place, const DecodedText& format);
};
