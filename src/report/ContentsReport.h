#pragma once

#include <string>

class PageOutput;
class TextFileLines;

// One job with the text of one file, every page headed by its name. False, with nothing
// printed, when the file cannot be opened; the caller says so and goes on with the next file.
bool PrintFileContents(PageOutput& output, TextFileLines& loader, const std::string& FileName);
