/*
 * Turns the text of an absolute path back into the bytes of an existing file, going down from the
 * root and looking up each part that does not exist as spelt. Relative text, and text that already
 * names an entry, is only encoded.
 */
#include "widgets/ChosenPath.h"

#include "widgets/PathText.h"

#include <QStringList>

#include <optional>

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool exists(const std::string& path)
{
    struct stat status {};
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // existing.
    return ::lstat(path.c_str(), &status) == 0;
}

// The one entry of the folder that shows as `shown`; nothing when none or several do.
std::optional<std::string> entryShownAs(const std::string& folder, const QString& shown)
{
    // An empty folder is the root, because chosenPath starts with an empty path and puts "/"
    // before each part.
    DIR* entries = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!entries)
        return std::nullopt;
    std::optional<std::string> found;
    int matches = 0;
    while (const dirent* entry = ::readdir(entries)) {
        // Reading goes on after the first match, since a second one makes the text ambiguous.
        if (pathToText(entry->d_name) == shown && ++matches == 1)
            found = entry->d_name;
    }
    ::closedir(entries);
    if (matches != 1)
        return std::nullopt;
    return found;
}

} // namespace

std::string chosenPath(const QString& text)
{
    const std::string spelt = textToPath(text);
    if (!text.startsWith(QLatin1Char('/')) || exists(spelt))
        return spelt;
    std::string path;
    bool found = true; // every part so far is an entry that exists
    for (const QString& part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        std::string name = textToPath(part);
        // After one part is not found, the rest are appended as spelt without a lookup: their
        // folder does not exist.
        if (found && !exists(path + "/" + name)) {
            const std::optional<std::string> entry = entryShownAs(path, part);
            found = entry.has_value();
            if (entry)
                name = *entry;
        }
        path += "/" + name;
    }
    return path.empty() ? spelt : path;
}
