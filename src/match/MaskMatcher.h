#pragma once

#include <string>
#include <string_view>

// Wildcard masks as the walk and the file list apply them to a whole file name: "?" is one
// character (one UTF-8 sequence), "*" any run of characters, ASCII letters compare ignoring
// case, every other byte compares as it is. A mask that is not valid UTF-8 (it can come from
// the command line) holds no characters to speak of: it is matched byte by byte, "?" one byte
// and "*" any run of bytes, in every shape alike. "*.*" matches every name, also one without a
// dot; an empty mask matches nothing.
class MaskMatcher {
public:
    explicit MaskMatcher(std::string_view mask);

    bool matches(std::string_view name) const;

private:
    // Most masks are "*.ext" or a plain name; those skip the general backtracking match.
    enum class Shape {
        Nothing,
        Everything,
        Literal,
        Suffix,
        Pattern
    };

    bool matchesPattern(std::string_view name) const;

    std::string folded; // the mask with A-Z folded to a-z; for Suffix without its leading "*"
    Shape kind = Shape::Nothing;
    bool bytewise = false; // the mask is not valid UTF-8
};
