#pragma once

#include <string>

// The texts the program shows about itself.
namespace AppInfo {
inline constexpr const char* ApplicationTitle = "Rummage for Windows"; // message box captions
inline constexpr const char* WindowTitle = "Rummage For Windows";      // main window, title label
inline constexpr const char* VersionNumber = "3.0";
inline constexpr const char* AuthorLine = "Written by the Rummage developers";
inline constexpr const char* ContactAddress = "the Rummage issue tracker";

// "Version 3.0", as the main window and the About box show it.
inline std::string versionText() { return std::string("Version ") + VersionNumber; }
} // namespace AppInfo
