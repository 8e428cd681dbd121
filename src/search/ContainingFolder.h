#pragma once

#include <functional>
#include <string>
#include <vector>

// Shows the folders of files in the desktop's file manager with the files selected: the
// freedesktop file manager interface over D-Bus, and where no file manager answers it (no
// session bus, no such service, an error), each folder through the desktop's handler for
// folders (xdg-open). The call does not wait for the file manager; the folders that nothing
// could open are handed to `unopened` later, if there are any.
namespace ContainingFolder {

inline constexpr const char* Service = "org.freedesktop.FileManager1";
inline constexpr const char* ObjectPath = "/org/freedesktop/FileManager1";

using Unopened = std::function<void(const std::vector<std::string>& folders)>;

void show(const std::vector<std::string>& files, Unopened unopened = {});
// The distinct folders of the files, in their first order.
std::vector<std::string> foldersOf(const std::vector<std::string>& files);

} // namespace ContainingFolder
