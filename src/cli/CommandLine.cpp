#include "cli/CommandLine.h"

#include "cli/UsageError.h"
#include "engine/FileSize.h"
#include "engine/FileTypes.h"
#include "engine/MaskList.h"
#include "engine/RegexMatcher.h"
#include "engine/TextLimit.h"
#include "run/ThreadCount.h"

#include <charconv>
#include <optional>
#include <string_view>

#include <getopt.h>

namespace {

enum LongOnlyOption { TotalsOption = 1000, ExcludeOption, ExcludeDirOption, MaxFileSizeOption, GitignoreOption, HitsOption };

constexpr option LongOptions[] = {
    {"type", required_argument, nullptr, 't'},
    {"masks", required_argument, nullptr, 'm'},
    {"search-type", required_argument, nullptr, 's'},
    {"regexp", required_argument, nullptr, 'e'},
    {"match-case", no_argument, nullptr, 'c'},
    {"no-subdirs", no_argument, nullptr, 'n'},
    {"threads", required_argument, nullptr, 'j'},
    {"totals", no_argument, nullptr, TotalsOption},
    {"hits", no_argument, nullptr, HitsOption},
    {"after-context", required_argument, nullptr, 'A'},
    {"before-context", required_argument, nullptr, 'B'},
    {"context", required_argument, nullptr, 'C'},
    {"exclude", required_argument, nullptr, ExcludeOption},
    {"exclude-dir", required_argument, nullptr, ExcludeDirOption},
    {"max-filesize", required_argument, nullptr, MaxFileSizeOption},
    {"skip-binary", no_argument, nullptr, 'I'},
    {"gitignore", no_argument, nullptr, GitignoreOption},
    {"null", no_argument, nullptr, '0'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

std::size_t fileTypeIndex(std::string_view value)
{
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || index >= FileTypeCount)
        throw UsageError("invalid file type '" + std::string(value) + "' (expected 0 to 9)");
    return index;
}

unsigned threadCount(std::string_view value)
{
    unsigned count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || count < 1
        || count > MostThreads)
        throw UsageError("invalid thread count '" + std::string(value) + "' (expected 1 to "
            + std::to_string(MostThreads) + ")");
    return count;
}

unsigned lineCount(std::string_view value, const std::string& option)
{
    unsigned count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        throw UsageError("invalid line count '" + std::string(value) + "' for '" + option + "'");
    return count;
}

SearchType searchTypeNamed(std::string_view name)
{
    if (name == "any")
        return SearchType::AnyOccurrence;
    if (name == "word")
        return SearchType::WholeWord;
    if (name == "starts")
        return SearchType::StartsWith;
    if (name == "ends")
        return SearchType::EndsWith;
    if (name == "regex")
        return SearchType::RegularExpression;
    throw UsageError("invalid search type '" + std::string(name) + "' (expected any, word, starts, ends or regex)");
}

// Masks given again are added to those given before, as one mask text.
void addMasks(std::string& maskText, std::string_view masks)
{
    if (!maskText.empty())
        maskText += ';';
    maskText += masks;
}

std::string fileSize(std::string_view value)
{
    if (!parseFileSize(value))
        throw UsageError("invalid size '" + std::string(value) + "' (expected digits, optionally followed by K, M or G)");
    return std::string(value);
}

// The option as the user wrote it: a long one from its argument, a short one from its letter,
// since a short one may share its argument with others ("-cx"). getopt gives the letter as its
// result, or in optopt only when it refuses the option.
std::string optionName(char** argv, int letter)
{
    const std::string_view argument = argv[optind - 1];
    if (argument.starts_with("--"))
        return std::string(argument.substr(0, argument.find('=')));
    return std::string("-") + static_cast<char>(letter);
}

} // namespace

CommandLine CommandLine::parse(int argc, char** argv)
{
    CommandLine commandLine;
    commandLine.search.threads = availableCores();
    std::optional<std::size_t> typeIndex;
    std::optional<std::string> masks;
    std::optional<unsigned> after;
    std::optional<unsigned> before;
    unsigned both = 0;
    std::optional<std::string> pattern; // given with -e, instead of the text operand
    opterr = 0;
    optind = 1;
    for (int option; (option = getopt_long(argc, argv, ":t:m:s:e:cnj:A:B:C:I0hV", LongOptions, nullptr)) != -1;) {
        switch (option) {
        case 't':
            typeIndex = fileTypeIndex(optarg);
            break;
        case 'm':
            masks = optarg;
            break;
        case 's':
            commandLine.search.type = searchTypeNamed(optarg);
            break;
        case 'e':
            pattern = optarg;
            break;
        case 'c':
            commandLine.search.letterCase = LetterCase::AsStored;
            break;
        case 'n':
            commandLine.search.searchSubdirs = false;
            break;
        case 'j':
            commandLine.search.threads = threadCount(optarg);
            break;
        case TotalsOption:
            commandLine.showTotals = true;
            break;
        case HitsOption:
            commandLine.showHits = true;
            break;
        case 'A':
            after = lineCount(optarg, optionName(argv, option));
            break;
        case 'B':
            before = lineCount(optarg, optionName(argv, option));
            break;
        case 'C':
            both = lineCount(optarg, optionName(argv, option));
            commandLine.contextGiven = true;
            break;
        case ExcludeOption:
            addMasks(commandLine.search.options.ExcludeFiles, optarg);
            break;
        case ExcludeDirOption:
            addMasks(commandLine.search.options.ExcludeFolders, optarg);
            break;
        case MaxFileSizeOption:
            commandLine.search.options.LargestFile = fileSize(optarg);
            break;
        case 'I':
            commandLine.search.options.SkipBinary = true;
            break;
        case GitignoreOption:
            commandLine.search.options.FollowGitignore = true;
            break;
        case '0':
            commandLine.nameTerminator = '\0';
            break;
        case 'h':
            commandLine.action = CommandAction::ShowHelp;
            return commandLine;
        case 'V':
            commandLine.action = CommandAction::ShowVersion;
            return commandLine;
        case ':':
            throw UsageError("option '" + optionName(argv, optopt) + "' needs a value");
        default:
            throw UsageError("unknown option '" + optionName(argv, optopt) + "'");
        }
    }
    // As in grep, -A and -B win over -C; any of them asks for the hits.
    commandLine.contextGiven = commandLine.contextGiven || after || before;
    commandLine.showHits = commandLine.showHits || commandLine.contextGiven;
    commandLine.search.contextAfter = after.value_or(both);
    commandLine.search.contextBefore = before.value_or(both);
    if (pattern) {
        commandLine.search.type = SearchType::RegularExpression;
        commandLine.search.text = *pattern;
    } else if (optind < argc) {
        commandLine.search.text = argv[optind++];
    } else {
        throw UsageError("no text to search for (see --help)");
    }
    const int operands = argc - optind;
    if (operands > 1)
        throw UsageError(std::string("unexpected argument '") + argv[optind + 1] + "'");
    // A match never spans a line end, so such a text could list a file without a hit.
    if (commandLine.search.text.find('\n') != std::string::npos)
        throw UsageError("the text holds a line feed; a search matches within one line");
    if (cutText(commandLine.search.text).size() != commandLine.search.text.size())
        throw UsageError("the text is longer than " + std::to_string(TextLimit) + " characters");
    if (commandLine.search.type == SearchType::RegularExpression) {
        const RegexMatcher matcher(commandLine.search.text, commandLine.search.letterCase);
        if (!matcher.isValid())
            throw UsageError("invalid regular expression: " + matcher.error());
    }
    commandLine.search.startDirectory = operands == 1 ? argv[optind] : ".";
    commandLine.search.masks = splitMaskText(masks ? *masks : builtInFileTypes()[typeIndex.value_or(0)].MaskText);
    return commandLine;
}

const char* CommandLine::helpText()
{
    return "Usage: rummage [OPTION]... TEXT [DIRECTORY]\n"
           "  or:  rummage [OPTION]... -e PATTERN [DIRECTORY]\n"
           "List the files under DIRECTORY (the current directory by default) that contain TEXT,\n"
           "as the Rummage window lists them.\n"
           "\n"
           "  -t, --type=N            file type 0-9 of the window's table (default 0, \"All files (*.*)\")\n"
           "  -m, --masks=MASKTEXT    masks joined by \";\" as the window splits them (overrides --type)\n"
           "  -s, --search-type=TYPE  any (default), word, starts, ends, or regex: TEXT is a\n"
           "                          regular expression (RE2's syntax), matched line by line\n"
           "  -e, --regexp=PATTERN    search for the regular expression PATTERN (as -s regex)\n"
           "  -c, --match-case        match letter case (default: ignore the case of a-z)\n"
           "  -n, --no-subdirs        search DIRECTORY only\n"
           "  -j, --threads=N         search on N threads (default: one per available core);\n"
           "                          1 searches file after file, in the order of the walk\n"
           "      --hits              instead of the names, write every line that holds TEXT as\n"
           "                          PATH:LINE:TEXT, files in the list's order (as grep -H -n)\n"
           "  -A, --after-context=N   with the hits, N lines after each, as PATH-LINE-TEXT\n"
           "  -B, --before-context=N  with the hits, N lines before each\n"
           "  -C, --context=N         with the hits, N lines before and after each; \"--\" between\n"
           "                          groups that do not touch\n"
           "      --totals            after the list, write \"Total Dirs: N\", \"Total Files: N\" and\n"
           "                          \"Total Found: N\" to standard error, one a line, and with the\n"
           "                          hits \"Total Hits: N\"\n"
           "                          (with any of the five options below, also \"Excluded: N folders,\n"
           "                          N files, N too big, N binary, N ignored\")\n"
           "      --exclude=MASK      leave out the files whose name matches MASK (masks joined by\n"
           "                          \";\" as in --masks; may be given again)\n"
           "      --exclude-dir=MASK  do not enter the folders whose name matches MASK (the same way)\n"
           "      --max-filesize=SIZE\n"
           "                          leave out files larger than SIZE bytes (K, M or G may follow)\n"
           "  -I, --skip-binary       leave out files with a zero byte in their first 64 KB\n"
           "      --gitignore         leave out what git ignores in a repository (.gitignore,\n"
           "                          .git/info/exclude, core.excludesFile) and what .ignore files do\n"
           "  -0, --null              end each name with a zero byte instead of a newline; with the\n"
           "                          hits, a zero byte after PATH instead of the separator\n"
           "  -h, --help              show this help and exit\n"
           "  -V, --version           show the version and exit\n"
           "\n"
           "Exit status: 0 when a file was found, 1 when none was, each when every file and folder\n"
           "could be searched; 2 on a usage error, when the search could not start or failed, or\n"
           "when a file or folder could not be searched (the list is written all the same).\n";
}
