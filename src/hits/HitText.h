#pragma once

#include <QString>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// A line's bytes as the Hits window shows them: UTF-8 when the bytes are valid UTF-8, else
// Latin-1 (the viewer's rule, here per line), a tab as a space, a final carriage return left
// out, other control bytes as the Unicode control pictures, and the marks moved to the
// characters they cover.
struct HitText {
    QString text;
    std::vector<std::pair<int, int>> marks; // (start, length) in text's characters

    static HitText of(std::string_view bytes, const std::vector<std::pair<std::size_t, std::size_t>>& byteMarks);
    // The text as copied: decoded by the same rule, control bytes as they are.
    static QString plain(std::string_view bytes);
};
