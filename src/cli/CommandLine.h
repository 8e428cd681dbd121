#pragma once

#include "engine/SearchType.h"

#include <string>

enum class CommandAction { Search, ShowHelp, ShowVersion };

// What the user asked for, with the window's defaults for everything not given.
struct CommandLine {
    CommandAction action = CommandAction::Search;
    std::string searchText;
    std::string startDirectory; // absolute, no trailing "/" except "/" itself
    std::string maskText;       // the chosen file type's masks, or the ones given
    SearchType type = SearchType::AnyOccurrence;
    bool caseSensitive = false;
    bool searchSubdirs = true;
    bool showTotals = false;
    char nameTerminator = '\n';

    // Throws UsageError.
    static CommandLine parse(int argc, char** argv);
    static const char* helpText();
};
