#pragma once

#include <string>
#include <string_view>

// The program's path with the extension of its name part replaced by ".INI" (".INI" appended
// when the name has no "."): "/opt/x/rummagew" -> "/opt/x/rummagew.INI",
// "/a.b/prog.exe" -> "/a.b/prog.INI".
std::string settingsFileBesideProgram(std::string_view programPath);

// The file the program uses: beside the program when that directory is writable, else
// $XDG_CONFIG_HOME/<program name>/<program name>.INI (XDG_CONFIG_HOME defaulting to
// $HOME/.config); that directory is created when missing. The environment is passed in so that
// tests need not change the process's environment.
std::string settingsFileFor(std::string_view programPath, const char* xdgConfigHome,
    const char* home);
