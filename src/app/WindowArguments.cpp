/*
 * Turns the command line into one WindowArguments value and supplies the texts for --help and
 * --version. The scan goes left to right: help or version returns at once, while an error is only
 * noted and turned into an Error result after the last argument. A directory is made absolute as
 * it is met, so the result no longer depends on the current directory.
 */
#include "app/WindowArguments.h"

#include "base/AppInfo.h"

#include <filesystem>
#include <string_view>

namespace {

WindowArguments failure(std::string error)
{
    WindowArguments arguments;
    arguments.action = WindowArguments::Action::Error;
    arguments.error = std::move(error);
    return arguments;
}

std::string absoluteDirectory(const std::string& given, const std::string& currentDirectory)
{
    std::filesystem::path path(given);
    if (path.is_relative())
        path = std::filesystem::path(currentDirectory) / path;
    // Normalised by its text alone, without a look at the disk: "../b/" given in "/home/a" becomes
    // "/home/b/", and the loop below makes that "/home/b".
    std::string tidy = path.lexically_normal().string();
    // The window's directories end without a "/", but for "/" itself.
    while (tidy.size() > 1 && tidy.back() == '/')
        tidy.pop_back();
    return tidy;
}

} // namespace

WindowArguments WindowArguments::parse(int argc, const char* const argv[], const std::string& currentDirectory)
{
    WindowArguments arguments;
    std::string error;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        // Only the first "--" ends the options; whatever follows is taken as a directory, even
        // "-x" or a second "--".
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            return {Action::Help, {}, {}};
        } else if (!optionsEnded && (argument == "--version" || argument == "-V")) {
            return {Action::Version, {}, {}};
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            // The first error is the one kept, and the scan goes on so that a later --help can
            // still win. A lone "-" is too short to be an option and counts as a directory name.
            error = error.empty() ? "unknown option " + std::string(argument) : error;
        } else if (!arguments.directory.empty() || argument.empty()) {
            error = error.empty() ? (argument.empty() ? "an empty directory name" : "more than one directory") : error;
        } else if (argument.find('\n') != std::string_view::npos) {
            // The window shows a directory on one line, and no such name can be typed into it.
            error = error.empty() ? "a directory name with a line feed" : error;
        } else {
            arguments.directory = absoluteDirectory(std::string(argument), currentDirectory);
        }
    }
    // --help and --version answer whatever else is given.
    return error.empty() ? arguments : failure(error);
}

std::string WindowArguments::usage()
{
    return "Usage: rummagew [OPTION] [DIRECTORY]\n"
           "Search the files of a directory tree for a text, in a window.\n"
           "\n"
           "  DIRECTORY      start from this directory instead of the last search's;\n"
           "                 a Rummage already running shows it and comes to the front\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n";
}

std::string WindowArguments::version()
{
    return std::string("rummagew ") + AppInfo::VersionNumber + "\n";
}
