#include "match/RegexLiteral.h"

#include <cctype>
#include <cstddef>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the pattern's text one item at a time: an item is a literal character or anything
// else (a group, a class, an escape that is not a literal, an anchor), followed by what
// repeats it. The pattern has been compiled before, so it is well formed.
class PatternReader {
public:
    explicit PatternReader(std::string_view pattern)
        : pattern(pattern)
    {
    }

    bool atEnd() const { return at >= pattern.size(); }
    char peek() const { return pattern[at]; }
    std::size_t position() const { return at; }

    // Past a group whose "(" is at the position, to after its ")".
    void skipGroup()
    {
        int depth = 0;
        while (!atEnd()) {
            const char c = pattern[at];
            if (c == '\\') {
                skipEscape();
                continue;
            }
            if (c == '[') {
                skipClass();
                continue;
            }
            ++at;
            if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                return;
        }
    }

    // Past a class whose "[" is at the position: a "]" right after "[" or "[^" is a member.
    void skipClass()
    {
        ++at;
        if (!atEnd() && pattern[at] == '^')
            ++at;
        if (!atEnd() && pattern[at] == ']')
            ++at;
        while (!atEnd() && pattern[at] != ']') {
            if (pattern[at] == '\\') {
                skipEscape();
            } else if (pattern.substr(at, 2) == "[:") {
                const std::size_t close = pattern.find(":]", at + 2);
                at = close == std::string_view::npos ? pattern.size() : close + 2;
            } else {
                ++at;
            }
        }
        ++at;
    }

    // Past an escape whose "\" is at the position; answers the literal character it stands
    // for, or 0 when it is no literal (a class, an assertion, a code given in digits).
    char skipEscape()
    {
        ++at;
        if (atEnd())
            return 0;
        const char c = pattern[at++];
        if (c == 'x' || c == 'p' || c == 'P') {
            if (!atEnd() && pattern[at] == '{') {
                const std::size_t close = pattern.find('}', at);
                at = close == std::string_view::npos ? pattern.size() : close + 1;
            } else {
                at += c == 'x' ? 2 : 1;
            }
            return 0;
        }
        if (isDigit(c)) {
            for (int digits = 1; digits < 3 && !atEnd() && isDigit(pattern[at]); ++digits)
                ++at;
            return 0;
        }
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && std::ispunct(byte) ? c : 0;
    }

    // A repetition at the position: how many times the item before it must appear at least
    // (0 or 1 are all that matter), or -1 when there is none. A "{" that does not open a
    // count is a literal in RE2.
    int skipRepetition()
    {
        if (atEnd())
            return -1;
        int least = -1;
        switch (pattern[at]) {
        case '*':
        case '?':
            least = 0;
            ++at;
            break;
        case '+':
            least = 1;
            ++at;
            break;
        case '{': {
            std::size_t end = at + 1;
            while (end < pattern.size() && isDigit(pattern[end]))
                ++end;
            if (end == at + 1)
                return -1;
            const bool zero = pattern.substr(at + 1, end - at - 1).find_first_not_of('0') == std::string_view::npos;
            if (end < pattern.size() && pattern[end] == ',') {
                ++end;
                while (end < pattern.size() && isDigit(pattern[end]))
                    ++end;
            }
            if (end >= pattern.size() || pattern[end] != '}')
                return -1;
            at = end + 1;
            least = zero ? 0 : 1;
            break;
        }
        default:
            return -1;
        }
        if (!atEnd() && pattern[at] == '?')
            ++at; // non-greedy
        return least;
    }

    void advance(std::size_t count) { at += count; }
    std::string_view rest() const { return pattern.substr(at); }

private:
    std::string_view pattern;
    std::size_t at = 0;
};

// Whether the pattern holds "|" outside every group (a match may then take another branch),
// "\Q" (its quoted text is not read here), "\C", or "\A", "\z" or a flag set that turns "m"
// off (taken for one also in quoted text, which costs only speed).
struct PatternShape {
    bool topAlternation = false;
    bool quotes = false;
    bool anyByte = false;
    bool textAnchors = false;
};

// "(?" and its flags up to ":" or ")": whether "m" follows a "-".
bool turnsMultiLineOff(std::string_view rest)
{
    if (!rest.starts_with("(?"))
        return false;
    bool off = false;
    for (const char flag : rest.substr(2)) {
        if (flag == '-')
            off = true;
        else if (flag == 'm' && off)
            return true;
        else if (flag != 'i' && flag != 's' && flag != 'U')
            return false;
    }
    return false;
}

PatternShape shapeOf(std::string_view pattern)
{
    PatternShape shape;
    PatternReader reader(pattern);
    int depth = 0;
    while (!reader.atEnd()) {
        const char c = reader.peek();
        if (c == '\\') {
            const std::string_view escape = reader.rest().substr(0, 2);
            shape.quotes = shape.quotes || escape == "\\Q";
            shape.anyByte = shape.anyByte || escape == "\\C";
            shape.textAnchors = shape.textAnchors || escape == "\\A" || escape == "\\z";
            reader.skipEscape();
        } else if (c == '[') {
            reader.skipClass();
        } else {
            shape.textAnchors = shape.textAnchors || turnsMultiLineOff(reader.rest());
            reader.advance(1);
            if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            else if (c == '|' && depth == 0)
                shape.topAlternation = true;
        }
    }
    return shape;
}

// A "(?flags)" that stands alone (not "(?flags:" opening a group) sets the flags for the rest.
bool startsFlagSet(std::string_view rest)
{
    const std::size_t close = rest.find_first_of(":)");
    return rest.starts_with("(?") && close != std::string_view::npos && rest[close] == ')';
}

// A leading flag set: whether it turns ignoring case on or off; the reader is left after it.
void readLeadingFlags(PatternReader& reader, bool& ignoreCase)
{
    const std::string_view rest = reader.rest();
    if (!startsFlagSet(rest))
        return;
    const std::size_t close = rest.find(')');
    bool on = true;
    for (const char flag : rest.substr(2, close - 2)) {
        if (flag == '-')
            on = false;
        else if (flag == 'i')
            ignoreCase = on;
    }
    reader.advance(close + 1);
}

} // namespace

RegexLiteral RegexLiteral::of(std::string_view pattern, bool ignoreCase)
{
    RegexLiteral best;
    const PatternShape shape = shapeOf(pattern);
    best.matchesAnyByte = shape.anyByte;
    best.anchorsAtTextEnds = shape.textAnchors;
    if (shape.topAlternation || shape.quotes)
        return best;
    PatternReader reader(pattern);
    readLeadingFlags(reader, ignoreCase);
    best.ignoresCase = ignoreCase;
    std::string run;
    const auto endRun = [&] {
        if (run.size() > best.text.size())
            best.text = run;
        run.clear();
    };
    while (!reader.atEnd()) {
        const char c = reader.peek();
        char literal = 0;
        if (c == '(') {
            // A flag set later on changes how the rest reads: what came before still holds.
            if (startsFlagSet(reader.rest()))
                break;
            reader.skipGroup();
        } else if (c == '[') {
            reader.skipClass();
        } else if (c == '\\') {
            literal = reader.skipEscape();
        } else {
            reader.advance(1);
            const bool special = c == '.' || c == '^' || c == '$' || c == '*' || c == '+' || c == '?' || c == '\n'
                || static_cast<unsigned char>(c) >= 0x80;
            literal = special ? 0 : c;
        }
        const bool foldsBeyondAscii = literal == 'k' || literal == 'K' || literal == 's' || literal == 'S';
        const bool joins = literal != 0 && !(ignoreCase && foldsBeyondAscii);
        if (joins)
            run.push_back(literal);
        const int least = reader.skipRepetition();
        if (!joins) {
            endRun();
            continue;
        }
        if (least == 0)
            run.pop_back();
        if (least >= 0)
            endRun();
    }
    endRun();
    return best;
}
