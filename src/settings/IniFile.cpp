#include "settings/IniFile.h"

#include "base/Ascii.h"
#include "base/FileDescriptor.h"
#include "base/PathUtils.h"
#include "files/FileReplacement.h"
#include "files/RegularFile.h"
#include "settings/IniBatch.h"
#include "settings/IniSyntax.h"
#include "settings/IniWriteError.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto npos = std::string_view::npos;
using IniSyntax::isBlank;
using IniSyntax::isQuoted;
using IniSyntax::trimBlanks;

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
        const auto line = IniSyntax::lineAt(text, begin);
        begin = line.end;
        const auto content = text.substr(line.begin, line.contentEnd - line.begin);
        if (const auto name = IniSyntax::sectionName(content)) {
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
// The quotes keep the blanks at either end, which a read takes off, and the quotes of a value
// that is quoted itself, which a read takes off too.
std::string storedValue(std::string_view value)
{
    std::string line(value);
    for (auto& character : line) {
        if (character == '\r' || character == '\n')
            character = ' ';
    }
    const bool needsQuotes = !line.empty()
        && (isBlank(line.front()) || isBlank(line.back()) || isQuoted(line));
    return needsQuotes ? '"' + line + '"' : line;
}

void setValue(std::string& text, std::string_view section, std::string_view key,
    std::string_view value)
{
    const auto place = locateKey(text, section, key);
    if (place.valueBegin) {
        text.replace(*place.valueBegin, place.valueEnd - *place.valueBegin, storedValue(value));
        return;
    }
    const auto lineEnd = lineEndOf(text);
    const auto keyLine = std::string(key) + "=" + storedValue(value) + std::string(lineEnd);
    if (place.hasSection) {
        const auto at = place.lastKeyLineEnd.value_or(place.sectionHeaderEnd);
        text.insert(at, std::string(missingLineEnd(text, at, lineEnd)) + keyLine);
        return;
    }
    if (!text.empty()) {
        text += missingLineEnd(text, text.size(), lineEnd);
        text += lineEnd;
    }
    text += '[' + std::string(section) + ']' + std::string(lineEnd) + keyLine;
}

// The file a write replaces: the target of a symbolic link, so that the link stays a link,
// also when the target does not exist yet. Nothing for a loop of links.
std::optional<std::string> replacedPath(const std::string& fileName)
{
    constexpr int MostLinks = 40; // as the kernel allows in one lookup
    std::string path = fileName;
    for (int hop = 0; hop < MostLinks; ++hop) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string real(resolved);
            std::free(resolved);
            return real;
        }
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const auto length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : std::string(directoryOf(path)) + "/" + target;
    }
    return std::nullopt;
}

// Puts the whole new text in the file's place at once, leaving no temporary behind whenever the
// program stops. A new file gets the ordinary mode less the umask; a replaced one keeps its own.
void replaceFile(const std::string& path, std::string_view text, std::optional<mode_t> keptMode)
{
    FileReplacement replacement(path, 0644);
    if (keptMode && ::fchmod(replacement.descriptor(), *keptMode) != 0)
        throw std::system_error(errno, std::generic_category(), "change mode");
    replacement.write(text);
    replacement.commit();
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

IniContents IniFile::read() const
{
    return IniContents(readRegularFile(fileName_).value_or(std::string()));
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    write(IniBatch().writeString(section, key, value));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    write(IniBatch().writeInteger(section, key, value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    write(IniBatch().writeBool(section, key, value));
}

void IniFile::write(const IniBatch& batch)
{
    const auto replaced = replacedPath(fileName_);
    if (!replaced)
        throw IniWriteError(fileName_, ELOOP);
    const std::string& path = *replaced;
    std::string oldText;
    std::optional<mode_t> kept;
    const FileDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const bool exists = bool(descriptor);
    if (!exists && errno != ENOENT)
        throw IniWriteError(fileName_, errno);
    if (exists) {
        struct stat status {};
        auto text = readOpenRegularFile(descriptor.get());
        const bool known = ::fstat(descriptor.get(), &status) == 0;
        if (!text || !known)
            throw IniWriteError(fileName_, errno);
        oldText = std::move(*text);
        kept = status.st_mode & 07777;
    }

    auto newText = oldText;
    for (const IniEntry& entry : batch.entries())
        setValue(newText, entry.section, entry.key, entry.value);
    if (exists && newText == oldText)
        return;
    // A file the user made read-only stays unchanged, although the rename could replace it; the
    // mode bits decide also for root, whom access() lets write anything.
    if (exists && ::access(path.c_str(), W_OK) != 0)
        throw IniWriteError(fileName_, errno);
    constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
    if (exists && (*kept & AnyWriteBit) == 0)
        throw IniWriteError(fileName_, EACCES);
    try {
        replaceFile(path, newText, kept);
    } catch (const std::system_error& error) {
        throw IniWriteError(fileName_, error.code().value());
    }
}
