#pragma once

#include <string>
#include <string_view>

// Wildcard masks as the walk and the file list apply them to a whole file name: "?" is one
// character (one UTF-8 sequence), "*" any run of characters, ASCII letters compare ignoring
// case, every other byte compares as it is. "*.*" matches every name, also one without a dot;
// an empty mask matches nothing.
class MaskMatcher {
public:
    explicit MaskMatcher(std::string_view mask);

    bool matches(std::string_view name) const;

private:
    // Most masks are "*.ext" or a plain name; those skip the general backtracking match. A mask
    // with bytes outside whole UTF-8 characters needs a slower one.
    enum class Shape { Nothing, Everything, Literal, Suffix, Pattern, StrayBytes };

    bool matchesPattern(std::string_view name) const;
    bool matchesStrayBytes(std::string_view name) const;

    std::string Folded; // the mask with A-Z folded to a-z; for Suffix without its leading "*"
    Shape Kind = Shape::Nothing;
};

bool maskMatches(std::string_view mask, std::string_view name);
