// The settings file on any bytes: reads never fail, and a write of one key changes that key's
// line only (or adds its line, and its section when there is none): every other byte stays as it
// was, every other key reads as before, and a plain value reads back as written.
#include "settings/IniFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string trimmed(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    return std::string(text.substr(begin, text.find_last_not_of(" \t") - begin + 1));
}

// Section and key names as the program uses them: letters, digits and inner blanks.
bool isName(std::string_view name)
{
    if (name.empty() || trimmed(name) != name)
        return false;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ')
            return false;
    }
    return true;
}

bool equalIgnoringCase(std::string_view left, std::string_view right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(left[i])) != std::tolower(static_cast<unsigned char>(right[i])))
            return false;
    }
    return true;
}

// The first few section and key names the text seems to hold, to read before and after a
// write (a few, as every read opens the file again).
void collectNames(std::string_view text, std::vector<std::string>& sections, std::vector<std::string>& keys)
{
    std::size_t begin = 0;
    while (begin < text.size() && (sections.size() < 6 || keys.size() < 6)) {
        auto end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        const auto line = trimmed(text.substr(begin, end - begin));
        if (line.size() >= 2 && line.front() == '[') {
            if (sections.size() < 6)
                sections.push_back(trimmed(std::string_view(line).substr(1, line.size() - 2)));
        } else if (const auto equals = line.find('='); equals != std::string::npos && keys.size() < 6) {
            keys.push_back(trimmed(std::string_view(line).substr(0, equals)));
        }
        begin = end + 1;
    }
}

std::string contentOf(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

const std::string& fileName()
{
    static const std::string name = [] {
        char directory[] = "/dev/shm/rummage-inifuzz-XXXXXX";
        if (mkdtemp(directory) == nullptr)
            __builtin_trap();
        return std::string(directory) + "/rummagew.INI";
    }();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto section = input.ConsumeRandomLengthString(24);
    const auto key = input.ConsumeRandomLengthString(24);
    const auto value = input.ConsumeRandomLengthString(300);
    const auto oldText = input.ConsumeRemainingBytesAsString();
    if (!isName(section) || !isName(key))
        return 0;
    std::ofstream(fileName(), std::ios::binary | std::ios::trunc) << oldText;

    IniFile ini(fileName());
    std::vector<std::string> sections{section};
    std::vector<std::string> keys{key};
    collectNames(oldText, sections, keys);
    std::vector<std::string> before;
    for (const auto& s : sections) {
        for (const auto& k : keys) {
            before.push_back(ini.read().readPath(s, k, "\x01"));
            ini.read().readString(s, k, "");
            ini.read().readBool(s, k, false);
        }
    }

    ini.writeString(section, key, value);
    const auto newText = contentOf(fileName());

    // Outside one changed stretch, which lies inside a single old line, every byte is kept.
    std::size_t prefix = 0;
    while (prefix < oldText.size() && prefix < newText.size() && oldText[prefix] == newText[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < oldText.size() - prefix && suffix < newText.size() - prefix
        && oldText[oldText.size() - 1 - suffix] == newText[newText.size() - 1 - suffix])
        ++suffix;
    if (oldText.find('\n', prefix) < oldText.size() - suffix)
        __builtin_trap();

    std::size_t probe = 0;
    for (const auto& s : sections) {
        for (const auto& k : keys) {
            const bool written = equalIgnoringCase(s, section) && equalIgnoringCase(k, key);
            if (!written && ini.read().readPath(s, k, "\x01") != before[probe])
                __builtin_trap();
            ++probe;
        }
    }
    const bool plain = value.find_first_of("\r\n") == std::string::npos && trimmed(value) == value;
    if (plain && ini.read().readPath(section, key, "") != value)
        __builtin_trap();
    return 0;
}
