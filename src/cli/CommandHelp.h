#pragma once

#include <string>

// What --help writes: the usage, the options of the table, the file types, examples and the
// exit status.
std::string commandHelp();
