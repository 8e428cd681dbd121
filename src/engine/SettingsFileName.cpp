/*
 * Chooses the settings file's path: beside the program when that directory is writable, else in a
 * directory named after the program's stem under the user's configuration home. Both routes use
 * the same stem; only the second creates directories, and neither creates the file.
 */
#include "engine/SettingsFileName.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::size_t nameBegin(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string_view directoryOf(std::string_view path)
{
    // A begin of 0 means no slash, 1 the root's own: "prog" gives ".", "/prog" gives "/",
    // "/opt/prog" gives "/opt".
    const auto begin = nameBegin(path);
    if (begin == 0)
        return ".";
    if (begin == 1)
        return "/";
    return path.substr(0, begin - 1);
}

// The name part without its extension. A leading "." marks a hidden file, not an extension.
std::string_view stemOf(std::string_view path)
{
    const auto name = path.substr(nameBegin(path));
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

bool isAbsolute(const char* path)
{
    return path && path[0] == '/';
}

// Private to the user, as the base directory conventions ask for directories made on their behalf.
void makeDirectories(const std::string& path)
{
    // Starts at 1 to skip the root's slash and makes parents first; levels that exist fail with
    // EEXIST, which is ignored.
    for (auto slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

} // namespace

std::string settingsFileBesideProgram(std::string_view programPath)
{
    const auto directoryLength = nameBegin(programPath);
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
    // Null, empty or relative values are passed over; when neither is usable, the path beside the
    // program is the last resort.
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
