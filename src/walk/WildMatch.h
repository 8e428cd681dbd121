#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

// git's wildcard rules for a pattern against a path relative to the file the pattern comes
// from: "?" is one byte and "*" any run of bytes, neither matching "/"; "[...]" a set of
// bytes (ranges, "!" or "^" negating, "[:alpha:]" and the other classes of ASCII), never "/";
// "\" takes the next byte as it is; and "**" between slashes (or at either end) any number of
// whole directories: "**/x" x at any depth, "a/**" everything inside a, "a/**/b" a/b, a/x/b, ...
// Letter case counts. A set never closed or with a class of an unknown name, or a "\" that ends
// the pattern, makes the pattern match nothing, as in git.
//
// The pattern is compiled once. Since nothing but a "/" of the pattern matches a "/" of the
// path, the pattern splits at its slashes into parts, each matched against one directory or
// name of the path, and a part of "**" into any number of them. A part is matched with one
// point to resume from, at its latest "*"; a run of parts between two "**" is placed as early
// as it fits. A match so takes time in proportion to the pattern's length times the path's.
class WildMatch {
public:
    explicit WildMatch(std::string_view pattern);

    bool matches(std::string_view path) const;

private:
    enum class Kind : std::uint8_t {
        Byte,
        AnyByte,
        Set,
        Star
    };
    struct Token {
        Kind kind;
        unsigned char byte;     // for Byte
        std::uint32_t setIndex; // for Set, into sets
    };
    // The pattern between two of its slashes.
    struct Part {
        std::uint32_t firstToken = 0;
        std::uint32_t tokenCount = 0;
        bool anyDirectories = false; // "**": any number of whole directories
    };

    void parse(std::string_view pattern);
    void addToken(Kind kind, unsigned char byte = 0, std::size_t set = 0);
    void startPart();
    // The set that opens just after p, which is left past its "]"; false when it is malformed
    // or never closed.
    bool parseSet(std::string_view::const_iterator& p, std::string_view::const_iterator end);
    bool matchesPart(const Part& part, std::string_view name) const;
    bool tokenMatches(const Token& token, unsigned char byte) const;
    // Whether the parts [first, last) match one name each from the name at position on, which
    // is left just past the last one matched (npos when the path ended at it).
    bool matchesRun(std::size_t first, std::size_t last, std::string_view path, std::size_t& position) const;

    std::vector<Token> tokens;
    std::vector<std::bitset<256>> sets;
    std::vector<Part> parts;
    bool matchesNothing = false;
};
