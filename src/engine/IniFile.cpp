#include "engine/IniFile.h"

#include "engine/Ascii.h"
#include "engine/IniWriteError.h"
#include "engine/TextLimit.h"
#include "walk/PathUtils.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto npos = std::string_view::npos;

bool isBlank(char character)
{
    return character == ' ' || character == '\t';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One line of the text: [begin, contentEnd) holds it without its line end, end is past the end.
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

Line lineAt(std::string_view text, std::size_t begin)
{
    const auto newline = text.find('\n', begin);
    Line line{begin, newline == npos ? text.size() : newline,
              newline == npos ? text.size() : newline + 1};
    if (line.contentEnd > begin && text[line.contentEnd - 1] == '\r')
        --line.contentEnd;
    return line;
}

// The name of a "[name]" line; any other line is no section line.
std::optional<std::string_view> sectionName(std::string_view content)
{
    const auto trimmed = trimBlanks(content);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return std::nullopt;
    return trimBlanks(trimmed.substr(1, trimmed.size() - 2));
}

// Where one key stands in the text, as far as a read or a write needs to know. Only the first
// section of the name counts, and in it only the first line of the key.
struct KeyPlace {
    bool hasSection = false;
    std::size_t sectionHeaderEnd = 0;
    std::optional<std::size_t> lastKeyLineEnd;
    std::optional<std::size_t> valueBegin;
    std::size_t valueEnd = 0;
};

KeyPlace locateKey(std::string_view text, std::string_view section, std::string_view key)
{
    KeyPlace place;
    for (std::size_t begin = 0; begin < text.size();) {
        const auto line = lineAt(text, begin);
        begin = line.end;
        const auto content = text.substr(line.begin, line.contentEnd - line.begin);
        if (const auto name = sectionName(content)) {
            if (place.hasSection)
                break;
            if (equalsIgnoringCase(*name, section)) {
                place.hasSection = true;
                place.sectionHeaderEnd = line.end;
            }
            continue;
        }
        const auto equals = content.find('=');
        if (!place.hasSection || equals == npos)
            continue;
        place.lastKeyLineEnd = line.end;
        if (place.valueBegin || !equalsIgnoringCase(trimBlanks(content.substr(0, equals)), key))
            continue;
        auto valueBegin = line.begin + equals + 1;
        while (valueBegin < line.contentEnd && isBlank(text[valueBegin]))
            ++valueBegin;
        place.valueBegin = valueBegin;
        place.valueEnd = line.contentEnd;
    }
    return place;
}

std::optional<std::string_view> findValue(std::string_view text, std::string_view section,
                                          std::string_view key)
{
    const auto place = locateKey(text, section, key);
    if (!place.valueBegin)
        return std::nullopt;
    return text.substr(*place.valueBegin, place.valueEnd - *place.valueBegin);
}

std::optional<std::int32_t> parseInteger(std::string_view text)
{
    text = trimBlanks(text);
    std::uint32_t pattern = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto digits = text.substr(2);
        if (digits.size() > 8)
            return std::nullopt;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), pattern, 16);
        if (error != std::errc() || end != digits.end())
            return std::nullopt;
        return static_cast<std::int32_t>(pattern);
    }
    // from_chars takes a "-" but no "+"; a "+" must still be followed by a digit.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value, 10);
    if (text.empty() || error != std::errc() || end != text.end())
        return std::nullopt;
    return value;
}

// New lines follow the file's own line end, judged by its first line.
std::string_view lineEndOf(std::string_view text)
{
    const auto newline = text.find('\n');
    if (newline != npos && newline > 0 && text[newline - 1] == '\r')
        return "\r\n";
    return "\n";
}

// What must come before new text at `at`, the end of a line, so that the line is ended first.
std::string_view missingLineEnd(std::string_view text, std::size_t at, std::string_view lineEnd)
{
    if (at == 0 || text[at - 1] == '\n')
        return {};
    if (text[at - 1] == '\r')
        return "\n";
    return lineEnd;
}

// A line break in a value would start a new line, and with it a key or a section of its own.
std::string singleLine(std::string_view value)
{
    std::string line(value);
    for (auto& character : line) {
        if (character == '\r' || character == '\n')
            character = ' ';
    }
    return line;
}

void setValue(std::string& text, std::string_view section, std::string_view key,
              std::string_view value)
{
    const auto place = locateKey(text, section, key);
    if (place.valueBegin) {
        text.replace(*place.valueBegin, place.valueEnd - *place.valueBegin, singleLine(value));
        return;
    }
    const auto lineEnd = lineEndOf(text);
    const auto keyLine = std::string(key) + "=" + singleLine(value) + std::string(lineEnd);
    if (place.hasSection) {
        const auto at = place.lastKeyLineEnd.value_or(place.sectionHeaderEnd);
        text.insert(at, std::string(missingLineEnd(text, at, lineEnd)) + keyLine);
        return;
    }
    if (!text.empty()) {
        text += missingLineEnd(text, text.size(), lineEnd);
        text += lineEnd;
    }
    text += "[" + std::string(section) + "]" + std::string(lineEnd) + keyLine;
}

std::optional<std::string> readOpenFile(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string text;
    text.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const auto count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// The file's text, or nothing when it cannot be read as a regular file. The open cannot block:
// a FIFO put in the file's place gives nothing instead of hanging the program.
std::optional<std::string> readWholeFile(const std::string& fileName)
{
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    auto text = readOpenFile(descriptor);
    ::close(descriptor);
    return text;
}

// The file a write replaces: the target of a symbolic link, so that the link stays a link.
std::string replacedPath(const std::string& fileName)
{
    char* resolved = ::realpath(fileName.c_str(), nullptr);
    if (!resolved)
        return fileName;
    std::string path(resolved);
    std::free(resolved);
    return path;
}

// Read without changing it: umask() itself would set the process-wide mask for a moment.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

bool writeAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        const auto count = ::write(descriptor, text.data(), text.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}



// Makes the rename itself durable. The new file is complete already, so a failure here is no
// failure of the write.
void syncDirectory(const std::string& directory)
{
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Writes a complete new file beside the old one and renames it over it, so that the file always
// holds either the old or the new text, whatever fails and whenever the program stops.
bool replaceAtomically(const std::string& path, std::string_view text, mode_t mode)
{
    auto temporaryPath = path + ".XXXXXX";
    const int descriptor = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool written = ::fchmod(descriptor, mode) == 0 && writeAll(descriptor, text)
        && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (!written || ::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    syncDirectory(std::string(directoryOf(path)));
    return true;
}

} // namespace

IniFile::IniFile(std::string fileName)
    : fileName_(std::move(fileName))
{
}

const std::string& IniFile::fileName() const
{
    return fileName_;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    return cutText(readPath(section, key, defaultValue));
}

std::string IniFile::readPath(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const
{
    const auto text = readWholeFile(fileName_).value_or(std::string());
    return std::string(findValue(text, section, key).value_or(defaultValue));
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const
{
    const auto text = readWholeFile(fileName_).value_or(std::string());
    const auto value = findValue(text, section, key);
    if (!value)
        return defaultValue;
    return parseInteger(*value).value_or(defaultValue);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    writeStrings(section, {{std::string(key), std::string(value)}});
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

void IniFile::writeStrings(std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& keyValues)
{
    const auto path = replacedPath(fileName_);
    std::string oldText;
    mode_t mode = 0644 & ~currentUmask();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const bool exists = descriptor >= 0;
    if (!exists && errno != ENOENT)
        throw IniWriteError(fileName_);
    if (exists) {
        struct stat status {};
        auto text = readOpenFile(descriptor);
        const bool known = ::fstat(descriptor, &status) == 0;
        ::close(descriptor);
        if (!text || !known)
            throw IniWriteError(fileName_);
        oldText = std::move(*text);
        mode = status.st_mode & 07777;
    }

    auto newText = oldText;
    for (const auto& [key, value] : keyValues)
        setValue(newText, section, key, value);
    if (exists && newText == oldText)
        return;
    // A file the user made read-only stays unchanged, although the rename could replace it.
    if (exists && ::access(path.c_str(), W_OK) != 0)
        throw IniWriteError(fileName_);
    if (!replaceAtomically(path, newText, mode))
        throw IniWriteError(fileName_);
}
