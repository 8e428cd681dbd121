/*
 * Parses the settings text once into a map of sections, each a map of keys to raw text, and
 * answers typed reads from it. Every read goes through find, and conversion happens only then, so
 * a value that is no number does no harm until it is read as one. Section and key names are folded
 * both when stored and when looked up, which makes them match regardless of ASCII case.
 */
#include "settings/IniContents.h"

#include "base/Ascii.h"
#include "base/TextLimit.h"
#include "settings/IniSyntax.h"

#include <charconv>
#include <system_error>

namespace {

std::string folded(std::string_view name)
{
    std::string lower(name);
    for (char& character : lower)
        character = asciiLower(character);
    return lower;
}

// Accepts a value only if the whole text is a number: "12" gives 12, "12a" gives nothing. A bare
// "0x" is too short for the hexadecimal branch and fails as a decimal.
std::optional<std::int32_t> parseInteger(std::string_view text)
{
    text = IniSyntax::trimBlanks(text);
    std::uint32_t pattern = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto digits = text.substr(2);
        // Eight digits fill the 32 bits exactly, so the conversion cannot overflow. Leading zeros
        // count too: "0x000000001" is refused.
        if (digits.size() > 8)
            return std::nullopt;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), pattern, 16);
        if (error != std::errc() || end != digits.end())
            return std::nullopt;
        // The bits are kept as they are, so "0xFFFFFFFF" becomes -1.
        return static_cast<std::int32_t>(pattern);
    }
    // from_chars takes a "-" but no "+"; a "+" must still be followed by a digit.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would be read as -5.
        if (text.empty() || text.front() == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value, 10);
    // A number beyond 32 bits, such as 2147483648, is an error as well, not a clipped value.
    if (text.empty() || error != std::errc() || end != text.end())
        return std::nullopt;
    return value;
}

// Blanks are dropped before the quotes are looked for, so blanks inside the quotes survive.
std::string_view storedValue(std::string_view afterEquals)
{
    while (!afterEquals.empty() && IniSyntax::isBlank(afterEquals.front()))
        afterEquals.remove_prefix(1);
    if (IniSyntax::isQuoted(afterEquals))
        return afterEquals.substr(1, afterEquals.size() - 2);
    return afterEquals;
}

} // namespace

IniContents::IniContents(std::string_view text)
{
    // The keys of a section met again go nowhere.
    std::map<std::string, std::string>* current = nullptr;
    for (std::size_t begin = 0; begin < text.size();) {
        const auto line = IniSyntax::lineAt(text, begin);
        begin = line.end;
        const auto content = text.substr(line.begin, line.contentEnd - line.begin);
        if (const auto name = IniSyntax::sectionName(content)) {
            // Elements of a std::map stay in place when others are added, so the pointer to the
            // current section remains valid.
            const auto [section, isNew] = sections.try_emplace(folded(*name));
            current = isNew ? &section->second : nullptr;
            continue;
        }
        // Lines ahead of the first section are skipped. The first "=" splits, so "a=b=c" stores
        // "b=c" under "a".
        const auto equals = content.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        // try_emplace keeps the first value of a repeated key.
        current->try_emplace(folded(IniSyntax::trimBlanks(content.substr(0, equals))),
            storedValue(content.substr(equals + 1)));
    }
}

// The view points into the stored text and must not outlive this object. A key with nothing after
// "=" is found as empty text, so the default does not replace it.
std::optional<std::string_view> IniContents::find(std::string_view section,
    std::string_view key) const
{
    const auto keys = sections.find(folded(section));
    if (keys == sections.end())
        return std::nullopt;
    const auto value = keys->second.find(folded(key));
    if (value == keys->second.end())
        return std::nullopt;
    return value->second;
}

std::string IniContents::readString(std::string_view section, std::string_view key,
    std::string_view defaultValue) const
{
    // The default passes through cutText as well; readPath returns its text uncut.
    return cutText(readPath(section, key, defaultValue));
}

std::string IniContents::readPath(std::string_view section, std::string_view key,
    std::string_view defaultValue) const
{
    return std::string(find(section, key).value_or(defaultValue));
}

std::int32_t IniContents::readInteger(std::string_view section, std::string_view key,
    std::int32_t defaultValue) const
{
    const auto value = find(section, key);
    if (!value)
        return defaultValue;
    return parseInteger(*value).value_or(defaultValue);
}

bool IniContents::readBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // Any number but 0 is true; a word such as "true" is no number and yields the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::int32_t IniContents::read(const IntegerSetting& setting) const
{
    return readInteger(setting.section, setting.name, setting.defaultValue);
}

bool IniContents::read(const FlagSetting& setting) const
{
    return readBool(setting.section, setting.name, setting.defaultValue);
}

std::string IniContents::read(const TextSetting& setting) const
{
    return readString(setting.section, setting.name, setting.defaultValue);
}

// The setting's type chooses the conversion: a path goes round the cut that a TextSetting gets.
std::string IniContents::read(const PathSetting& setting) const
{
    return readPath(setting.section, setting.name, setting.defaultValue);
}

std::int32_t IniContents::readInteger(const SettingKey& key, std::int32_t defaultValue) const
{
    return readInteger(key.section, key.name, defaultValue);
}

std::string IniContents::readString(const SettingKey& key, std::string_view defaultValue) const
{
    return readString(key.section, key.name, defaultValue);
}
