#pragma once

#include "match/SearchType.h"
#include "match/TextFinder.h"
#include "scan/Utf16.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Decides whether a file that starts with a UTF-16 byte-order mark holds the search text: the
// text as typed (UTF-8, or byte for byte when it is not) is matched in the file's code units
// after the mark, with the scan's rules: only a-z and A-Z have a letter case, and an occurrence
// is bounded where the character before or after it is no word character (a code unit outside
// ASCII, a surrogate included, never is one). Occurrences that overlap a rejected one are
// examined, and results never depend on the chunk size, also when a read ends inside a code
// unit. A last byte that is no whole code unit is not searched.
class Utf16Search {
public:
    // chunkSize is the most one read asks for, in bytes; at least 2.
    explicit Utf16Search(std::size_t chunkSize);

    void setSearch(std::string_view text, SearchType type, LetterCase letterCase);
    // Reads the open file from after its mark. keepGoing, when set, is asked between chunks and
    // after each rejected occurrence; false stops the scan, not found.
    bool containsText(int fileHandle, Utf16Order order, const std::function<bool()>& keepGoing);

private:
    bool isAccepted(std::size_t start, bool hasFollowingUnit) const;

    std::size_t chunkSize;
    std::u16string text; // folded when case is ignored
    SearchType searchType = SearchType::AnyOccurrence;
    bool matchCase = false;
    std::vector<char> bytes; // one read, after a byte left over from the read before
    std::u16string units;    // the units not yet judged, after the one unit before them
};
