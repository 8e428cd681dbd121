#pragma once

#include <cstddef>
#include <cstdint>

// A place in a file by the engine's rule, as the hits give it: a line (ended by a line feed,
// counted from 1) and length bytes of its text from column on; a UTF-16 file's text is the
// UTF-8 of its characters.
struct TextPlace {
    std::uint64_t line = 1;
    std::size_t column = 0;
    std::size_t length = 0;
};
