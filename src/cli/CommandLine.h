#pragma once

#include "run/SearchRequest.h"

#include <string>

enum class CommandAction {
    Search,
    ShowHelp,
    ShowVersion
};

// What the user asked for, with the window's defaults for everything not given.
struct CommandLine {
    CommandAction action = CommandAction::Search;
    SearchRequest search; // the start directory as given, "." by default
    bool showTotals = false;
    bool showHits = false;     // the hit lines instead of the names
    bool contextGiven = false; // -A, -B or -C: "--" between groups
    char nameTerminator = '\n';

    // Throws UsageError.
    static CommandLine parse(int argc, char** argv);
};
