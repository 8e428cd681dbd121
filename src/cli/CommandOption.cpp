/*
 * Holds the single table of command-line options. The parser derives getopt's short and long forms
 * from it, finds the row again from the code getopt returns, and acts on the row's key; the help
 * text prints the rows in order. A row whose key the parser does not handle is accepted and listed
 * but has no effect.
 */
#include "cli/CommandOption.h"

#include <array>

// The span views static storage, so it and the strings in its rows stay valid after the call; the
// parser relies on this when it hands the name pointers to getopt.
std::span<const CommandOption> commandOptions()
{
    // Letters must be unique, since the parser takes the first row whose code matches. A row
    // without a letter gets 256 plus its key instead, so Hits, key 7, is 263 and cannot collide
    // with an ASCII letter. A null argument name is what makes an option take no value: 't'
    // becomes "t:" for getopt, 'c' just "c". Order matters to the wording too: the help of
    // --totals speaks of the six options below it, which are --exclude through --hidden.
    static constexpr std::array options{
        CommandOption{OptionKey::Type, 't', "type", "N", "file type N of the window's list below (default 0, all files)"},
        CommandOption{OptionKey::Masks, 'm', "masks", "MASKTEXT",
            "masks joined by \";\" as the window splits them (overrides --type)"},
        CommandOption{OptionKey::SearchType, 's', "search-type", "TYPE",
            "any (default), word, starts, ends, or regex: TEXT is a\n"
            "regular expression (RE2's syntax), matched line by line"},
        CommandOption{OptionKey::Regexp, 'e', "regexp", "PATTERN",
            "search for the regular expression PATTERN (as -s regex)"},
        CommandOption{OptionKey::MatchCase, 'c', "match-case", nullptr,
            "match letter case (default: ignore the case of a-z)"},
        CommandOption{OptionKey::NoSubdirs, 'n', "no-subdirs", nullptr, "search DIRECTORY only"},
        CommandOption{OptionKey::Threads, 'j', "threads", "N",
            "search on N threads (default: one per available core);\n"
            "1 searches file after file, in the order of the walk"},
        CommandOption{OptionKey::Hits, '\0', "hits", nullptr,
            "instead of the names, write every line that holds TEXT as\n"
            "PATH:LINE:TEXT, files in the list's order (as grep -H -n)"},
        CommandOption{OptionKey::AfterContext, 'A', "after-context", "N",
            "with the hits, N lines after each, as PATH-LINE-TEXT"},
        CommandOption{OptionKey::BeforeContext, 'B', "before-context", "N", "with the hits, N lines before each"},
        CommandOption{OptionKey::Context, 'C', "context", "N",
            "with the hits, N lines before and after each; \"--\" between\n"
            "groups that do not touch"},
        CommandOption{OptionKey::Totals, '\0', "totals", nullptr,
            "after the list, write \"Total Dirs: N\", \"Total Files: N\" and\n"
            "\"Total Found: N\" to standard error, one a line, and with the\n"
            "hits \"Total Hits: N\"\n"
            "(with any of the six options below, also \"Excluded: N folders,\n"
            "N files, N too big, N binary, N ignored\", and \", N hidden\"\n"
            "when hidden names left files or folders out)"},
        CommandOption{OptionKey::Exclude, '\0', "exclude", "MASK",
            "leave out the files whose name matches MASK (masks joined by\n"
            "\";\" as in --masks; may be given again)"},
        CommandOption{OptionKey::ExcludeDir, '\0', "exclude-dir", "MASK",
            "do not enter the folders whose name matches MASK (the same way;\n"
            "a trailing \"/\" is taken, a path is refused)"},
        CommandOption{OptionKey::MaxFileSize, '\0', "max-filesize", "SIZE",
            "leave out files larger than SIZE bytes (K, M or G may follow;\n"
            "0: no limit)"},
        CommandOption{OptionKey::SkipBinary, 'I', "skip-binary", nullptr,
            "leave out files with a zero byte in their first 64 KB"},
        CommandOption{OptionKey::Gitignore, '\0', "gitignore", nullptr,
            "leave out what git ignores in a repository (.gitignore,\n"
            ".git/info/exclude, core.excludesFile) and what .ignore files do"},
        CommandOption{OptionKey::Hidden, '\0', "hidden", nullptr,
            "search hidden files and folders too, whose name begins with\n"
            "\".\" (without it they are left out, whatever the masks)"},
        CommandOption{OptionKey::Null, '0', "null", nullptr,
            "end each name with a zero byte instead of a newline; with the\n"
            "hits, a zero byte after PATH instead of the separator"},
        CommandOption{OptionKey::Help, 'h', "help", nullptr, "show this help and exit"},
        CommandOption{OptionKey::Version, 'V', "version", nullptr, "show the version and exit"},
    };
    // The array's length is deduced from its rows and carried by the span, so adding a row needs
    // no count changed.
    return options;
}
