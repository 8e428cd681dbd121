/*
 * Builds the whole help text as one string: fixed usage text, one entry for each row of the option
 * table, the numbered file types, then fixed examples and exit codes. Options and file types are
 * read from the same tables the parser uses, so a new row shows up here by itself.
 */
#include "cli/CommandHelp.h"

#include "cli/CommandOption.h"
#include "match/FileTypes.h"

#include <string_view>

namespace {

// Where an option's help starts; an option column that reaches it puts the help a line lower.
constexpr std::size_t HelpColumn = 26;

// Ends with a blank line because the option lines follow directly; the later sections each begin
// with their own.
constexpr std::string_view Usage = "Usage: rummage [OPTION]... TEXT [DIRECTORY]\n"
                                   "  or:  rummage [OPTION]... -e PATTERN [DIRECTORY]\n"
                                   "List the files under DIRECTORY (the current directory by default) that contain TEXT,\n"
                                   "as the Rummage window lists them.\n"
                                   "\n";

// The 4 is an index into the built-in file types, so reordering that table makes this example
// wrong.
constexpr std::string_view Examples
    = "\n"
      "Examples:\n"
      "  rummage -t 4 -s word main src\n"
      "                          the C and C++ files under src that hold the word main\n"
      "  rummage --hits -C 2 -e 'TODO|FIXME' .\n"
      "                          every line with TODO or FIXME, and two lines around it\n";

constexpr std::string_view ExitStatus
    = "\n"
      "Exit status: 0 when a file was found, 1 when none was, each when every file and folder\n"
      "could be searched; 2 on a usage error, when the search could not start or failed, or\n"
      "when a file or folder could not be searched (the list is written all the same).\n";

// "  -t, --type=N            file type ...", the help's later lines under its first.
std::string optionLines(const CommandOption& option)
{
    // Six spaces stand in for "  -t, ", so long names line up whether or not there is a letter.
    std::string lines = option.letter != '\0' ? std::string("  -") + option.letter + ", " : std::string(6, ' ');
    lines += std::string("--") + option.name;
    if (option.takesValue())
        lines += std::string("=") + option.argument;
    // At least two spaces must separate option and help. "  -B, --before-context=N" is 24 wide and
    // just fits; "--max-filesize=SIZE" after its indent is 25, so its help moves down a line. The
    // test also keeps the subtraction from wrapping below zero.
    lines += lines.size() + 2 > HelpColumn ? "\n" + std::string(HelpColumn, ' ')
                                           : std::string(HelpColumn - lines.size(), ' ');
    for (const char* character = option.help; *character != '\0'; ++character) {
        lines += *character;
        if (*character == '\n')
            lines += std::string(HelpColumn, ' ');
    }
    return lines + '\n';
}

std::string fileTypeLines()
{
    std::string lines = "\nFile types (-t N):\n";
    // The number printed is the index that --type accepts.
    for (std::size_t index = 0; index < FileTypeCount; ++index)
        lines += "  " + std::to_string(index) + "  " + builtInFileTypes()[index].Description + '\n';
    return lines;
}

} // namespace

std::string commandHelp()
{
    std::string help(Usage);
    for (const CommandOption& option : commandOptions())
        help += optionLines(option);
    return help + fileTypeLines() + std::string(Examples) + std::string(ExitStatus);
}
