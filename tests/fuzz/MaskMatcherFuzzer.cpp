// MaskMatcher against a plain recursive wildcard match of the rule the class states: "?" one
// character, "*" any run of characters, other bytes one for one ignoring ASCII case, "*.*"
// everything, an empty mask nothing.
#include "engine/MaskMatcher.h"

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
    const std::size_t announced = lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t length = 1;
    while (length < announced && at + length < name.size()
        && (static_cast<unsigned char>(name[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

class NaiveMatch {
public:
    NaiveMatch(std::string_view mask, std::string_view name)
        : mask(mask)
        , name(name)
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
    enum : std::int8_t { Unknown, Yes, No };

    bool compute(std::size_t m, std::size_t n)
    {
        if (m == mask.size())
            return n == name.size();
        if (mask[m] == '*') {
            for (std::size_t at = n;; at += characterAt(name, at)) {
                if (from(m + 1, at))
                    return true;
                if (at == name.size())
                    return false;
            }
        }
        if (n == name.size())
            return false;
        if (mask[m] == '?')
            return from(m + 1, n + characterAt(name, n));
        return lower(mask[m]) == lower(name[n]) && from(m + 1, n + 1);
    }

    std::string_view mask;
    std::string_view name;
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
