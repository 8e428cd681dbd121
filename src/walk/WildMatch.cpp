#include "walk/WildMatch.h"

#include <algorithm>
#include <limits>

namespace {

using Iterator = std::string_view::const_iterator;

constexpr bool between(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

constexpr std::string_view ClassNames[] = {
    "alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print", "punct", "space", "upper", "xdigit"};

bool isClassName(std::string_view name)
{
    return std::find(std::begin(ClassNames), std::end(ClassNames), name) != std::end(ClassNames);
}

// git's own classes, ASCII alone and no locale: its space is " \t\n\r", without "\v" and "\f".
bool inClass(std::string_view name, unsigned char c)
{
    const bool upper = between(c, 'A', 'Z');
    const bool lower = between(c, 'a', 'z');
    const bool digit = between(c, '0', '9');
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    const bool print = between(c, 0x20, 0x7E);
    if (name == "alnum")
        return upper || lower || digit;
    if (name == "alpha")
        return upper || lower;
    if (name == "blank")
        return c == ' ' || c == '\t';
    if (name == "cntrl")
        return c < 0x20 || c == 0x7F;
    if (name == "digit")
        return digit;
    if (name == "graph")
        return print && !space;
    if (name == "lower")
        return lower;
    if (name == "print")
        return print;
    if (name == "punct")
        return print && !space && !upper && !lower && !digit;
    if (name == "space")
        return space;
    if (name == "upper")
        return upper;
    if (name == "xdigit")
        return digit || between(c, 'a', 'f') || between(c, 'A', 'F');
    return false;
}

// The set starting at p (just past "["): whether c is in it, p moved past its "]". False with
// p at end when the set is not closed, which git takes as no match, and so it takes a class
// of an unknown name (malformed). Where p ends does not depend on c.
bool matchSet(Iterator& p, Iterator end, unsigned char c, bool& closed, bool& malformed)
{
    bool negated = p != end && (*p == '!' || *p == '^');
    if (negated)
        ++p;
    bool found = false;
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
            const auto nameEnd = std::string_view(&*p, static_cast<std::size_t>(end - p)).find(":]", 2);
            if (nameEnd != std::string_view::npos) {
                const std::string_view name(&*p + 2, nameEnd - 2);
                malformed = malformed || !isClassName(name);
                found = found || inClass(name, c);
                p += static_cast<std::ptrdiff_t>(nameEnd + 2);
                continue;
            }
        }
        unsigned char low = static_cast<unsigned char>(*p);
        if (low == '\\' && p + 1 != end)
            low = static_cast<unsigned char>(*++p);
        ++p;
        unsigned char high = low;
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

// The name of the path that starts at position: up to the next "/" or the end.
std::string_view nameAt(std::string_view path, std::size_t position)
{
    return path.substr(position, path.find('/', position) - position);
}

// Just past the name at position: the start of the next one, npos when the path ends there.
std::size_t nextName(std::string_view path, std::size_t position)
{
    const std::size_t slash = path.find('/', position);
    return slash == std::string_view::npos ? std::string_view::npos : slash + 1;
}

} // namespace

WildMatch::WildMatch(std::string_view pattern)
{
    parse(pattern);
}

void WildMatch::addToken(Kind kind, unsigned char byte, std::size_t set)
{
    tokens.push_back(Token{kind, byte, static_cast<std::uint32_t>(set)});
    ++parts.back().tokenCount;
}

void WildMatch::startPart()
{
    parts.emplace_back();
    parts.back().firstToken = static_cast<std::uint32_t>(tokens.size());
}

bool WildMatch::parseSet(Iterator& p, Iterator end)
{
    ++p;
    Iterator setEnd = p;
    std::bitset<256> members;
    bool closed = false;
    bool malformed = false;
    for (unsigned c = 0; c <= std::numeric_limits<unsigned char>::max(); ++c) {
        setEnd = p;
        members[c] = matchSet(setEnd, end, static_cast<unsigned char>(c), closed, malformed) && c != '/';
    }
    if (!closed || malformed)
        return false;
    sets.push_back(members);
    addToken(Kind::Set, 0, sets.size() - 1);
    p = setEnd;
    return true;
}

void WildMatch::parse(std::string_view pattern)
{
    parts.emplace_back();
    const Iterator begin = pattern.begin();
    const Iterator end = pattern.end();
    for (Iterator p = begin; p != end;) {
        switch (*p) {
        case '\\':
            if (++p == end) {
                matchesNothing = true;
                return;
            }
            if (*p == '/')
                startPart();
            else
                addToken(Kind::Byte, static_cast<unsigned char>(*p));
            ++p;
            break;
        case '/':
            startPart();
            ++p;
            break;
        case '?':
            addToken(Kind::AnyByte);
            ++p;
            break;
        case '[':
            if (!parseSet(p, end)) {
                matchesNothing = true;
                return;
            }
            break;
        case '*': {
            const Iterator stars = p;
            while (p != end && *p == '*')
                ++p;
            // Only then is the part the stars alone: a "/" before them always ended a part.
            if (p - stars >= 2 && (stars == begin || stars[-1] == '/') && (p == end || *p == '/'))
                parts.back().anyDirectories = true;
            else
                addToken(Kind::Star);
            break;
        }
        default:
            addToken(Kind::Byte, static_cast<unsigned char>(*p));
            ++p;
            break;
        }
    }
}

bool WildMatch::tokenMatches(const Token& token, unsigned char byte) const
{
    switch (token.kind) {
    case Kind::Byte:
        return byte == token.byte;
    case Kind::AnyByte:
        return true;
    case Kind::Set:
        return sets[token.setIndex][byte];
    case Kind::Star:
        break;
    }
    return false;
}

// Each token but "*" takes one byte, so on a mismatch only the latest "*" need take one byte
// more: an earlier one taking more leaves the rest no more room.
bool WildMatch::matchesPart(const Part& part, std::string_view name) const
{
    const Token* const first = tokens.data() + part.firstToken;
    const std::size_t count = part.tokenCount;
    std::size_t token = 0;
    std::size_t at = 0;
    std::size_t starToken = std::numeric_limits<std::size_t>::max();
    std::size_t starAt = 0;
    while (at < name.size()) {
        if (token < count && first[token].kind == Kind::Star) {
            starToken = ++token;
            starAt = at;
            continue;
        }
        if (token < count && tokenMatches(first[token], static_cast<unsigned char>(name[at]))) {
            ++token;
            ++at;
            continue;
        }
        if (starToken == std::numeric_limits<std::size_t>::max())
            return false;
        token = starToken;
        at = ++starAt;
    }
    while (token < count && first[token].kind == Kind::Star)
        ++token;
    return token == count;
}

bool WildMatch::matchesRun(std::size_t first, std::size_t last, std::string_view path, std::size_t& position) const
{
    for (std::size_t part = first; part < last; ++part) {
        if (position == std::string_view::npos || !matchesPart(parts[part], nameAt(path, position)))
            return false;
        position = nextName(path, position);
    }
    return true;
}

bool WildMatch::matches(std::string_view path) const
{
    if (matchesNothing)
        return false;
    std::size_t part = 0;
    while (part < parts.size() && !parts[part].anyDirectories)
        ++part;
    std::size_t position = 0;
    if (!matchesRun(0, part, path, position))
        return false;
    if (part == parts.size())
        return position == std::string_view::npos;
    // Each run between two "**" as early as it fits: a later place leaves the rest less room.
    for (;;) {
        const std::size_t runStart = part + 1;
        std::size_t runEnd = runStart;
        while (runEnd < parts.size() && !parts[runEnd].anyDirectories)
            ++runEnd;
        if (runEnd == parts.size()) {
            // The last run takes the path's last names. A "**" that ends the pattern takes at
            // least one name: the "/" before it must be in the path.
            if (runStart == runEnd)
                return position != std::string_view::npos;
            if (position == std::string_view::npos)
                return false;
            const std::size_t names = runEnd - runStart;
            const auto slashes = static_cast<std::size_t>(std::count(path.begin() + static_cast<std::ptrdiff_t>(position), path.end(), '/'));
            if (slashes + 1 < names)
                return false;
            std::size_t from = position;
            for (std::size_t skipped = slashes + 1 - names; skipped > 0; --skipped)
                from = nextName(path, from);
            return matchesRun(runStart, runEnd, path, from) && from == std::string_view::npos;
        }
        for (;;) {
            if (position == std::string_view::npos)
                return false;
            std::size_t after = position;
            if (matchesRun(runStart, runEnd, path, after)) {
                position = after;
                break;
            }
            position = nextName(path, position);
        }
        part = runEnd;
    }
}
