#pragma once

#include <cstddef>

// Whether letter case is ignored (a-z as A-Z) or the bytes must match as stored.
enum class LetterCase {
    Folded,
    AsStored
};

// Finds a byte string in memory. Candidates are filtered on the two rarest bytes of the text, so
// a rare text is found at memory speed and a common one is not verified at every byte. Ignoring
// case, the text is given folded to upper case and the searched bytes as stored: each filter
// byte that is a letter is compared with its lower case after setting the searched byte's case
// bit, so nothing needs folding first.
class TextFinder {
public:
    // The text is not copied: it must outlive every find().
    void setText(const char* text, std::size_t length, LetterCase letterCase);
    // The first occurrence that starts at or after from and ends at or before end, else null.
    const char* find(const char* from, const char* end) const;

private:
    const char* findSingleByte(const char* from, const char* end) const;
    const char* findPair(const char* from, const char* end) const;

    const char* text = nullptr;
    std::size_t length = 0;
    std::size_t rareOffset = 0;
    std::size_t pairOffset = 0;
    bool ignoresCase = false;
    bool hasAvx2 = false;
};
