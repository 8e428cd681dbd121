#pragma once

#include <span>

// What an option sets; the parser acts on it, whatever form the user wrote.
enum class OptionKey {
    Type,
    Masks,
    SearchType,
    Regexp,
    MatchCase,
    NoSubdirs,
    Threads,
    Hits,
    AfterContext,
    BeforeContext,
    Context,
    Totals,
    Exclude,
    ExcludeDir,
    MaxFileSize,
    SkipBinary,
    Gitignore,
    Hidden,
    Null,
    Help,
    Version,
};

// One option of the command line: the parser and --help are made from the table of them, and
// the manual page and the shell completion are checked against --help.
struct CommandOption {
    OptionKey key;
    char letter;          // the short form, '\0' for none
    const char* name;     // the long form, without "--"
    const char* argument; // the value's name in --help, nullptr when the option takes none
    const char* help;     // --help's lines for it, '\n' between them

    bool takesValue() const { return argument != nullptr; }
};

// In the order --help lists them.
std::span<const CommandOption> commandOptions();
