/*
 * Matches a path against a wildcard pattern by walking both in step and backtracking at stars.
 * wildMatch hands both ranges to matchFrom, which consumes one pattern element per turn and calls
 * itself for the rest of the pattern wherever a star could end. matchSet handles a bracket set and
 * moves the pattern iterator past it, asking inClass about named classes. The start of the pattern
 * travels through the recursion unchanged, since a star run has to look at what stands before it.
 */
#include "engine/WildMatch.h"

#include <algorithm>
#include <cctype>

namespace {

using Iterator = std::string_view::const_iterator;

// c is an unsigned char because the <cctype> functions are undefined for negative values other
// than EOF, which a plain char above 0x7F could give. An unknown name adds no byte to the set.
bool inClass(std::string_view name, unsigned char c)
{
    if (name == "alnum")
        return std::isalnum(c) != 0;
    if (name == "alpha")
        return std::isalpha(c) != 0;
    if (name == "blank")
        return c == ' ' || c == '\t';
    if (name == "cntrl")
        return std::iscntrl(c) != 0;
    if (name == "digit")
        return std::isdigit(c) != 0;
    if (name == "graph")
        return std::isgraph(c) != 0;
    if (name == "lower")
        return std::islower(c) != 0;
    if (name == "print")
        return std::isprint(c) != 0;
    if (name == "punct")
        return std::ispunct(c) != 0;
    if (name == "space")
        return std::isspace(c) != 0;
    if (name == "upper")
        return std::isupper(c) != 0;
    if (name == "xdigit")
        return std::isxdigit(c) != 0;
    return false;
}

// The set starting at p (just past "["): whether c is in it, p moved past its "]". False with
// p at end when the set is not closed, which git takes as no match.
bool matchSet(Iterator& p, Iterator end, unsigned char c, bool& closed)
{
    bool negated = p != end && (*p == '!' || *p == '^');
    if (negated)
        ++p;
    bool found = false;
    // A "]" in first place is a member, not the end: "[]a]" holds "]" and "a". The negating sign
    // does not count as first, so "[!]a]" excludes those two.
    bool first = true;
    closed = false;
    while (p != end) {
        if (*p == ']' && !first) {
            ++p;
            closed = true;
            return found != negated;
        }
        first = false;
        if (*p == '[' && p + 1 != end && p[1] == ':') {
            // For "[:alpha:]" the ":]" is found at 7, the name is the 5 bytes from 2, and p moves
            // on by 9. Without a ":]" the "[" falls through as an ordinary byte.
            const auto nameEnd = std::string_view(&*p, static_cast<std::size_t>(end - p)).find(":]", 2);
            if (nameEnd != std::string_view::npos) {
                found = found || inClass(std::string_view(&*p + 2, nameEnd - 2), c);
                p += static_cast<std::ptrdiff_t>(nameEnd + 2);
                continue;
            }
        }
        unsigned char low = static_cast<unsigned char>(*p);
        if (low == '\\' && p + 1 != end)
            low = static_cast<unsigned char>(*++p);
        ++p;
        unsigned char high = low;
        // A "-" just before "]" is no range, so "[a-]" holds "a" and "-".
        if (p + 1 < end && *p == '-' && p[1] != ']') {
            ++p;
            high = static_cast<unsigned char>(*p);
            if (high == '\\' && p + 1 != end)
                high = static_cast<unsigned char>(*++p);
            ++p;
        }
        found = found || (c >= low && c <= high);
    }
    return false;
}

bool matchFrom(Iterator p, Iterator patternBegin, Iterator patternEnd, Iterator t, Iterator textEnd)
{
    while (p != patternEnd) {
        switch (*p) {
        case '\\':
            ++p;
            if (p == patternEnd || t == textEnd || *t != *p)
                return false;
            ++p;
            ++t;
            break;
        case '?':
            if (t == textEnd || *t == '/')
                return false;
            ++p;
            ++t;
            break;
        case '[': {
            // Tested before the set is read, so that a negated set such as "[!a]" does not take a
            // "/" either.
            if (t == textEnd || *t == '/')
                return false;
            ++p;
            bool closed = false;
            if (!matchSet(p, patternEnd, static_cast<unsigned char>(*t), closed) || !closed)
                return false;
            ++t;
            break;
        }
        case '*': {
            const Iterator stars = p;
            while (p != patternEnd && *p == '*')
                ++p;
            // "a**b" fails this test, and its stars then act as a single "*", p being past them
            // all already.
            const bool wholeDirectories = p - stars >= 2 && (stars == patternBegin || stars[-1] == '/')
                && (p == patternEnd || *p == '/');
            if (wholeDirectories) {
                if (p == patternEnd)
                    return true;
                // "**/": none or more directories, each ending in "/".
                const Iterator rest = p + 1;
                for (Iterator s = t;; ++s) {
                    if ((s == t || s[-1] == '/') && matchFrom(rest, patternBegin, patternEnd, s, textEnd))
                        return true;
                    if (s == textEnd)
                        return false;
                }
            }
            if (p == patternEnd)
                return std::find(t, textEnd, '/') == textEnd;
            for (Iterator s = t;; ++s) {
                if (matchFrom(p, patternBegin, patternEnd, s, textEnd))
                    return true;
                if (s == textEnd || *s == '/')
                    return false;
            }
        }
        default:
            if (t == textEnd || *t != *p)
                return false;
            ++p;
            ++t;
            break;
        }
    }
    // The pattern has to use up the whole text: "a" does not match "ab".
    return t == textEnd;
}

} // namespace

bool wildMatch(std::string_view pattern, std::string_view path)
{
    return matchFrom(pattern.begin(), pattern.begin(), pattern.end(), path.begin(), path.end());
}
