// WildMatch against the plain recursive match of the rule the class states, which tries every
// way a "*" or a "**/" can end, remembered per place in the pattern and the path so that it
// ends in time: "?" one byte and "*" any run, neither "/"; sets of bytes, never "/"; "\" the
// next byte as it is; "**" between slashes or at either end any number of whole directories; a
// set never closed or with an unknown class matches nothing.
#include "walk/WildMatch.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// git's classes: ASCII alone, its space without "\v" and "\f".
bool inClass(std::string_view name, unsigned char c)
{
    if (c >= 0x80)
        return false;
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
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
        return space;
    if (name == "upper")
        return std::isupper(c) != 0;
    if (name == "xdigit")
        return std::isxdigit(c) != 0;
    return false;
}

bool knownClass(std::string_view name)
{
    for (const char* known :
        {"alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print", "punct", "space", "upper", "xdigit"}) {
        if (name == known)
            return true;
    }
    return false;
}

class NaiveMatch {
public:
    NaiveMatch(std::string_view pattern, std::string_view path)
        : pattern(pattern)
        , path(path)
        , known((pattern.size() + 1) * (path.size() + 1), Unknown)
    {
    }

    bool from(std::size_t p, std::size_t t)
    {
        auto& result = known[p * (path.size() + 1) + t];
        if (result == Unknown)
            result = compute(p, t) ? Yes : No;
        return result == Yes;
    }

private:
    enum : std::int8_t {
        Unknown,
        Yes,
        No
    };

    bool compute(std::size_t p, std::size_t t)
    {
        if (p == pattern.size())
            return t == path.size();
        const char c = pattern[p];
        if (c == '*') {
            std::size_t after = p;
            while (after < pattern.size() && pattern[after] == '*')
                ++after;
            const bool directories = after - p >= 2 && (p == 0 || pattern[p - 1] == '/')
                && (after == pattern.size() || pattern[after] == '/');
            if (directories && after == pattern.size())
                return true;
            for (std::size_t s = t; s <= path.size(); ++s) {
                if (directories ? (s == t || path[s - 1] == '/') && from(after + 1, s) : from(after, s))
                    return true;
                if (!directories && s < path.size() && path[s] == '/')
                    return false;
            }
            return false;
        }
        if (t == path.size())
            return false;
        const auto byte = static_cast<unsigned char>(path[t]);
        if (c == '\\')
            return p + 1 < pattern.size() && pattern[p + 1] == path[t] && from(p + 2, t + 1);
        if (c == '?')
            return byte != '/' && from(p + 1, t + 1);
        if (c == '[') {
            std::size_t end = p + 1;
            bool found = false;
            if (!set(end, byte, found) || byte == '/')
                return false;
            return found && from(end, t + 1);
        }
        return c == path[t] && from(p + 1, t + 1);
    }

    // Reads the set opening before at, leaving at past its "]"; false when it never closes or
    // names an unknown class.
    bool set(std::size_t& at, unsigned char byte, bool& found) const
    {
        const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
        if (negated)
            ++at;
        bool in = false;
        for (bool first = true; at < pattern.size(); first = false) {
            if (pattern[at] == ']' && !first) {
                ++at;
                found = in != negated;
                return true;
            }
            if (pattern.substr(at).starts_with("[:")) {
                const std::size_t close = pattern.find(":]", at + 2);
                if (close != std::string_view::npos) {
                    const std::string_view name = pattern.substr(at + 2, close - at - 2);
                    if (!knownClass(name))
                        return false;
                    in = in || inClass(name, byte);
                    at = close + 2;
                    continue;
                }
            }
            const auto escaped = [&] {
                if (pattern[at] == '\\' && at + 1 < pattern.size())
                    ++at;
                return static_cast<unsigned char>(pattern[at++]);
            };
            const unsigned char low = escaped();
            unsigned char high = low;
            if (at + 1 < pattern.size() && pattern[at] == '-' && pattern[at + 1] != ']') {
                ++at;
                high = escaped();
            }
            in = in || (byte >= low && byte <= high);
        }
        return false;
    }

    std::string_view pattern;
    std::string_view path;
    std::vector<std::int8_t> known;
};

} // namespace

// Input: the pattern, a zero byte, the path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto zero = input.find('\0');
    if (zero == std::string_view::npos || zero > 64 || size - zero > 256)
        return 0;
    const std::string pattern(input.substr(0, zero));
    const std::string path(input.substr(zero + 1));
    if (WildMatch(pattern).matches(path) != NaiveMatch(pattern, path).from(0, 0))
        __builtin_trap();
    return 0;
}
