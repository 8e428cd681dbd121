/*
 * Works out which file holds the user's own ignore patterns by reading git configuration files in
 * order of rising precedence. userValue() gathers the value from the system and user files, and
 * forRepository() starts from that value, lets the repository's config override it, and turns the
 * outcome into a path. Both go through readInto(), which loads a file and has ConfigText scan it,
 * replacing the value only when the file sets one. An unset value and an empty one stay distinct
 * throughout: the first leads to the default file, the second to none.
 */
#include "walk/GitExcludesFile.h"

#include "base/Ascii.h"
#include "walk/RulesFile.h"

#include <fcntl.h>
#include <pwd.h>

#include <cstdlib>
#include <vector>

namespace {

// Gives an empty string both for an unset variable and for an empty one; isSet() tells the two
// apart.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool isSet(const char* name)
{
    return std::getenv(name) != nullptr;
}

// git's reading of a boolean in the environment.
bool isTrue(const char* name)
{
    std::string value = environment(name);
    for (char& c : value)
        c = asciiLower(c);
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isNameChar(char c)
{
    return isWordChar(static_cast<unsigned char>(c)) || c == '-';
}

// The configuration directory of the user's git files, without a trailing "/"; empty when
// neither $XDG_CONFIG_HOME nor $HOME is set.
std::string gitConfigDirectory()
{
    if (const std::string xdg = environment("XDG_CONFIG_HOME"); !xdg.empty())
        return xdg + "/git";
    if (const std::string home = environment("HOME"); !home.empty())
        return home + "/.config/git";
    return {};
}

// Reads one configuration file the way git's parser walks it: sections in brackets, names
// without letter case, values with quotes, escapes and comments. Stops quietly where git would
// refuse the file.
class ConfigText {
public:
    explicit ConfigText(std::string_view text)
        : text(text) {}

    // A single pass from at to the end of the text. A later setting replaces an earlier one, and
    // malformed text ends the scan but keeps what was found before it.
    std::optional<std::string> lastExcludesFile()
    {
        std::optional<std::string> found;
        std::string section;
        while (at < text.size()) {
            const char c = text[at];
            if (isBlank(c)) {
                ++at;
            } else if (c == '#' || c == ';') {
                skipLine();
            } else if (c == '[') {
                if (!readSection(section))
                    break;
            } else if (isWordChar(static_cast<unsigned char>(c))) {
                std::string name;
                while (at < text.size() && isNameChar(text[at]))
                    name += asciiLower(text[at++]);
                while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
                    ++at;
                // A name may stand alone on its line without "="; it is passed over and sets
                // nothing here. Anything else after the name ends the scan.
                if (at < text.size() && text[at] == '=') {
                    ++at;
                    std::optional<std::string> value = readValue();
                    if (!value)
                        break;
                    if (section == "core" && name == "excludesfile")
                        found = std::move(value);
                } else if (at < text.size() && text[at] != '\n' && text[at] != '\r') {
                    break;
                }
            } else {
                break;
            }
        }
        return found;
    }

private:
    void skipLine()
    {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }

    // "[core]" is core; "[core "x"]" and "[core.x]" are a subsection of it.
    bool readSection(std::string& section)
    {
        ++at;
        section.clear();
        while (at < text.size() && (isNameChar(text[at]) || text[at] == '.'))
            section += asciiLower(text[at++]);
        // The quoted part is skipped, not stored: [core "x"] leaves "core." in section, which is
        // enough to differ from "core".
        if (at < text.size() && text[at] == ' ') {
            section += ".";
            const std::size_t close = text.find("\"]", at);
            if (close == std::string_view::npos)
                return false;
            at = close + 2;
            return true;
        }
        if (at >= text.size() || text[at] != ']')
            return false;
        ++at;
        return true;
    }

    // Reads from just after "=" to the end of the line. Blanks outside quotes are only counted,
    // and are written as spaces once another character follows, so leading and trailing ones
    // vanish: "a  b  # c" gives "a  b". Returns nullopt for an unclosed quote or an unknown
    // escape.
    std::optional<std::string> readValue()
    {
        std::string value;
        bool quoted = false;
        bool comment = false;
        std::size_t spaces = 0;
        while (at < text.size()) {
            char c = text[at++];
            // Folds "\r\n" into "\n", so files with such line ends give the same values; a lone
            // "\r" outside quotes counts as a blank.
            if (c == '\r' && at < text.size() && text[at] == '\n')
                c = text[at++];
            if (c == '\n') {
                if (quoted)
                    return std::nullopt;
                return value;
            }
            if (comment)
                continue;
            if (isBlank(c) && !quoted) {
                spaces += value.empty() ? 0 : 1;
                continue;
            }
            if (!quoted && (c == ';' || c == '#')) {
                comment = true;
                continue;
            }
            value.append(spaces, ' ');
            spaces = 0;
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            if (c == '\\') {
                if (at >= text.size())
                    return std::nullopt;
                c = text[at++];
                // A backslash at the end of a line joins the next line to the value, and neither
                // character is kept.
                if (c == '\n')
                    continue;
                if (c == 't')
                    c = '\t';
                else if (c == 'b')
                    c = '\b';
                else if (c == 'n')
                    c = '\n';
                else if (c != '\\' && c != '"')
                    return std::nullopt;
            }
            value += c;
        }
        if (quoted)
            return std::nullopt;
        return value;
    }

    std::string_view text;
    std::size_t at = 0;
};

} // namespace

std::optional<std::string> GitExcludesFile::valueIn(std::string_view configText)
{
    // Drops a UTF-8 byte order mark, so that the scan begins at the first character of the
    // configuration itself.
    if (configText.starts_with("\xEF\xBB\xBF"))
        configText.remove_prefix(3);
    return ConfigText(configText).lastExcludesFile();
}

// Leaves value untouched when the file is not read or sets nothing, so callers get precedence
// simply by the order of their calls.
void GitExcludesFile::readInto(const std::string& file, std::optional<std::string>& value)
{
    std::string text;
    if (file.empty()
        || RulesFile::read(AT_FDCWD, file, RulesFile::Links::Followed, RulesFile::LargestPatternFile, text)
            != RulesFile::Outcome::Read)
        return;
    if (std::optional<std::string> set = valueIn(text))
        value = std::move(set);
}

std::optional<std::string> GitExcludesFile::userValue()
{
    std::optional<std::string> value;
    if (!isTrue("GIT_CONFIG_NOSYSTEM"))
        readInto(isSet("GIT_CONFIG_SYSTEM") ? environment("GIT_CONFIG_SYSTEM") : "/etc/gitconfig", value);
    // Tested with isSet(), not by content: a variable set to an empty string reads no file, yet
    // still keeps the files in the home directory from being read.
    if (isSet("GIT_CONFIG_GLOBAL")) {
        readInto(environment("GIT_CONFIG_GLOBAL"), value);
    } else {
        if (const std::string directory = gitConfigDirectory(); !directory.empty())
            readInto(directory + "/config", value);
        if (const std::string home = environment("HOME"); !home.empty())
            readInto(home + "/.gitconfig", value);
    }
    return value;
}

// With root "/r/", "ign" becomes "/r/ign". For "~user/x" the slash is at 5, so the user is the 4
// characters after "~" and the result is that user's home plus "/x"; for "~/x" the user is empty
// and $HOME serves.
std::string GitExcludesFile::resolved(const std::string& value, const std::string& root)
{
    if (value.empty() || value.front() == '/')
        return value;
    if (value.front() != '~')
        return root + value;
    const std::size_t slash = value.find('/');
    const std::string user = value.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    std::string home;
    if (user.empty()) {
        home = environment("HOME");
    } else {
        // The walk's threads may ask at once: the reentrant form.
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16 * 1024);
        if (::getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
            home = entry.pw_dir;
    }
    // With no home known the result is empty, which callers take as no file, rather than a path
    // starting at "/".
    if (home.empty())
        return {};
    return slash == std::string::npos ? home : home + value.substr(slash);
}

std::string GitExcludesFile::forRepository(const std::optional<std::string>& userValue, const std::string& gitDirectory,
    const std::string& root)
{
    // A copy of the shared value, so one repository's setting does not carry over to the next.
    std::optional<std::string> value = userValue;
    if (!gitDirectory.empty())
        readInto(gitDirectory + "config", value);
    // An empty value also counts as set: it comes back empty from resolved() and does not fall
    // through to the default file.
    if (value)
        return resolved(*value, root);
    const std::string directory = gitConfigDirectory();
    return directory.empty() ? std::string() : directory + "/ignore";
}
