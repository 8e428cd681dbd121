/*
 * Works out where the settings file lives, without opening or creating the file itself. Only the
 * fallback under the user's configuration directory changes the disk, by making directories.
 */
#include "settings/SettingsFileName.h"

#include "base/PathUtils.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isAbsolute(const char* path)
{
    return path && path[0] == '/';
}

// Private to the user, as the base directory conventions ask for directories made on their behalf.
void makeDirectories(const std::string& path)
{
    // The search starts at 1 to skip the root slash: "/h/u/c" makes "/h", "/h/u", then the whole
    // path. For a directory that already exists mkdir just fails and changes nothing, so results
    // are not checked.
    for (auto slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

} // namespace

std::string settingsFileBesideProgram(std::string_view programPath)
{
    // For "/a.b/prog.exe" this is 13 - 8 = 5, which keeps "/a.b/" with its slash.
    const auto directoryLength = programPath.size() - nameOf(programPath).size();
    return std::string(programPath.substr(0, directoryLength)) + std::string(stemOf(programPath))
        + ".INI";
}

std::string settingsFileFor(std::string_view programPath, const char* xdgConfigHome,
    const char* home)
{
    const auto besideProgram = settingsFileBesideProgram(programPath);
    if (::access(std::string(directoryOf(programPath)).c_str(), W_OK) == 0)
        return besideProgram;

    std::string configHome;
    // An unset, empty or relative value is passed over; with neither usable, the path beside the
    // program is returned although its directory is not writable.
    if (isAbsolute(xdgConfigHome))
        configHome = xdgConfigHome;
    else if (isAbsolute(home))
        configHome = std::string(home) + "/.config";
    else
        return besideProgram;

    const auto stem = std::string(stemOf(programPath));
    const auto directory = configHome + "/" + stem;
    makeDirectories(directory);
    return directory + "/" + stem + ".INI";
}
