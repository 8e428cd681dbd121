#pragma once

#include "files/FileOrigin.h"

#include <string>
#include <string_view>
#include <system_error>

// Writes a file the user named in a save dialog through FileOverwrite: made in the folder the
// path names when it is not there yet, links in the path written through, an existing file's
// mode, owner and hard links kept. Failures throw as FileOverwrite does.
namespace ChosenFileWrite {

// The file a name chosen now stands for: a name not there yet is made in the directory the
// path names.
FileOrigin chosenFile(const std::string& path);
void write(const std::string& path, std::string_view bytes);
// The program's words for a failed write of the file.
std::string failure(const std::string& path, const std::system_error& error);

} // namespace ChosenFileWrite
