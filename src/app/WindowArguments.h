#pragma once

#include <string>

// What rummagew was started with: at most one directory to search from (relative to the current
// directory), or --help, or --version, read from the arguments' bytes so that a directory's name
// keeps them. Read once before the window system is touched, for --help and --version, which
// need no display; then again over what Qt has left of its own options (-platform, ...).
struct WindowArguments {
    enum class Action {
        Run,
        Help,
        Version,
        Error
    };

    Action action = Action::Run;
    std::string directory; // absolute and tidy; empty: the one stored from the last search
    std::string error;     // for Action::Error, what was wrong

    static WindowArguments parse(int argc, const char* const argv[], const std::string& currentDirectory);
    static std::string usage();
    static std::string version();
};
