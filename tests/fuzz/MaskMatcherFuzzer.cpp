// MaskMatcher against a plain recursive wildcard match of the rule the class states: "?" one
// character, "*" any run of characters, other bytes one for one ignoring ASCII case, "*.*"
// everything, an empty mask nothing; a mask that is not valid UTF-8 counts every byte as a
// character.
#include "match/MaskMatcher.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

char lower(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
}

// A UTF-8 lead byte with the continuation bytes it announces and that follow; any other byte
// alone.
std::size_t characterAt(std::string_view name, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(name[at]);
    const std::size_t announced = lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4
        : lead >= 0xE0                                            ? 3
        : lead >= 0xC0                                            ? 2
                                                                  : 1;
    std::size_t length = 1;
    while (length < announced && at + length < name.size()
        && (static_cast<unsigned char>(name[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Strict UTF-8, decoded the long way: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isStrictUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4
            : lead >= 0xE0                                        ? 3
            : lead >= 0xC0                                        ? 2
                                                                  : 0;
        if (length == 0 || lead > 0xF7 || at + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

class NaiveMatch {
public:
    NaiveMatch(std::string_view mask, std::string_view name)
        : mask(mask)
        , name(name)
        , bytewise(!isStrictUtf8(mask))
        , known((mask.size() + 1) * (name.size() + 1), Unknown)
    {
    }

    bool from(std::size_t m, std::size_t n)
    {
        auto& result = known[m * (name.size() + 1) + n];
        if (result == Unknown)
            result = compute(m, n) ? Yes : No;
        return result == Yes;
    }

private:
    enum : std::int8_t {
        Unknown,
        Yes,
        No
    };

    bool compute(std::size_t m, std::size_t n)
    {
        if (m == mask.size())
            return n == name.size();
        if (mask[m] == '*') {
            for (std::size_t at = n;; at += step(at)) {
                if (from(m + 1, at))
                    return true;
                if (at == name.size())
                    return false;
            }
        }
        if (n == name.size())
            return false;
        if (mask[m] == '?')
            return from(m + 1, n + step(n));
        return lower(mask[m]) == lower(name[n]) && from(m + 1, n + 1);
    }

    std::size_t step(std::size_t at) const { return bytewise ? 1 : characterAt(name, at); }

    std::string_view mask;
    std::string_view name;
    bool bytewise;
    std::vector<std::int8_t> known;
};

bool naiveMatches(std::string_view mask, std::string_view name)
{
    if (mask.empty())
        return false;
    if (mask == "*.*")
        return true;
    return NaiveMatch(mask, name).from(0, 0);
}

} // namespace

// Input: the mask, a zero byte, the name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto zero = input.find('\0');
    if (zero == std::string_view::npos || zero > 64 || size - zero > 256)
        return 0;
    const std::string mask(input.substr(0, zero));
    const std::string name(input.substr(zero + 1));
    if (MaskMatcher(mask).matches(name) != naiveMatches(mask, name))
        __builtin_trap();
    return 0;
}
