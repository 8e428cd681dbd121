/*
 * Turns a path into an open directory and a name, hands both to FileOverwrite with the user's
 * journal, and words a failure for display.
 */
#include "files/ChosenFileWrite.h"

#include "files/FileOrigin.h"
#include "files/FileOverwrite.h"
#include "files/InPlaceWriteError.h"
#include "files/OverwriteJournal.h"

#include <cstring>

namespace ChosenFileWrite {

FileOrigin chosenFile(const std::string& path)
{
    try {
        return FileOrigin(path);
    } catch (const std::system_error& error) {
        // A missing folder gives this error too, but then opening it below throws again.
        if (error.code() != std::errc::no_such_file_or_directory)
            throw;
    }
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return FileOrigin(".", path);
    // "/new.txt" splits into "/" and "new.txt", "a/b.txt" into "a" and "b.txt".
    return FileOrigin(slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1));
}

void write(const std::string& path, std::string_view bytes)
{
    const FileOrigin file = chosenFile(path);
    OverwriteJournal journal = OverwriteJournal::ofUser();
    FileOverwrite::write(file.directory(), file.name(), bytes, journal, path);
}

std::string failure(const std::string& path, const std::system_error& error)
{
    // Only a write in place carries a consequence to add.
    const auto* inPlace = dynamic_cast<const InPlaceWriteError*>(&error);
    return "Cannot write file " + path + ": " + std::strerror(error.code().value())
        + (inPlace ? ". " + inPlace->consequence() : std::string());
}

} // namespace ChosenFileWrite
