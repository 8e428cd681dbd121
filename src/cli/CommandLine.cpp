#include "cli/CommandLine.h"

#include "base/FileSize.h"
#include "base/TextLimit.h"
#include "cli/CommandOption.h"
#include "cli/UsageError.h"
#include "match/FileTypes.h"
#include "match/MaskList.h"
#include "match/RegexMatcher.h"
#include "run/ThreadCount.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include <getopt.h>

namespace {

// from_chars stops at the first character that is no digit, so the end is compared as well: "3x"
// reads 3 but stops one short. The bound matters because parse() later indexes the file type table
// with the result.
std::size_t fileTypeIndex(std::string_view value)
{
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || index >= FileTypeCount)
        throw UsageError("invalid file type '" + std::string(value) + "' (expected 0 to 9)");
    return index;
}

// A number too large for unsigned sets the error, and 0 is refused by the range, so the search is
// given at least one thread.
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

// Zero is allowed, unlike in threadCount(): "-A 0" asks for no lines after a hit.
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
    // "*.o" followed by "*.a;*.b" gives "*.o;*.a;*.b"; the first masks get no leading separator.
    if (!maskText.empty())
        maskText += ';';
    maskText += masks;
}

std::string_view folderMasks(std::string_view value)
{
    if (const std::string message = invalidFolderMasksMessage(value); !message.empty())
        throw UsageError(message);
    return value;
}

std::string fileSize(std::string_view value)
{
    if (!parseFileSize(value))
        throw UsageError(invalidFileSizeMessage(value));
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

// getopt's code for an option: its letter, or for one with a long form only a number past them.
int getoptCode(const CommandOption& option)
{
    return option.letter != '\0' ? option.letter : 256 + static_cast<int>(option.key);
}

// ':' first: a missing value comes back as ':', told apart from an unknown option.
std::string shortOptions()
{
    std::string letters = ":";
    for (const CommandOption& option : commandOptions()) {
        if (option.letter == '\0')
            continue;
        letters += option.letter;
        if (option.takesValue())
            letters += ':';
    }
    return letters;
}

std::vector<option> longOptions()
{
    std::vector<option> options;
    for (const CommandOption& commandOption : commandOptions())
        options.push_back({commandOption.name, commandOption.takesValue() ? required_argument : no_argument, nullptr,
            getoptCode(commandOption)});
    options.push_back({});
    return options;
}

const CommandOption* optionWithCode(int code)
{
    for (const CommandOption& option : commandOptions()) {
        if (getoptCode(option) == code)
            return &option;
    }
    return nullptr;
}

// What the options gave that is settled only once all are read.
struct GivenValues {
    std::optional<std::size_t> typeIndex;
    std::optional<std::string> masks;
    std::optional<unsigned> after;
    std::optional<unsigned> before;
    unsigned both = 0;
    std::optional<std::string> pattern; // given with -e, instead of the text operand
};

// What is searched and what is left out; false for an option of the output.
bool takeSearchOption(OptionKey key, const char* value, SearchRequest& search, GivenValues& given)
{
    switch (key) {
    case OptionKey::Type:
        given.typeIndex = fileTypeIndex(value);
        return true;
    case OptionKey::Masks:
        given.masks = value;
        return true;
    case OptionKey::SearchType:
        search.type = searchTypeNamed(value);
        return true;
    case OptionKey::Regexp:
        given.pattern = value;
        return true;
    case OptionKey::MatchCase:
        search.letterCase = LetterCase::AsStored;
        return true;
    case OptionKey::NoSubdirs:
        search.searchSubdirs = false;
        return true;
    case OptionKey::Threads:
        search.threads = threadCount(value);
        return true;
    case OptionKey::Exclude:
        addMasks(search.options.ExcludeFiles, value);
        return true;
    case OptionKey::ExcludeDir:
        addMasks(search.options.ExcludeFolders, folderMasks(value));
        return true;
    case OptionKey::MaxFileSize:
        search.options.LargestFile = fileSize(value);
        return true;
    case OptionKey::SkipBinary:
        search.options.SkipBinary = true;
        return true;
    case OptionKey::Gitignore:
        search.options.FollowGitignore = true;
        return true;
    case OptionKey::Hidden:
        search.options.SearchHidden = true;
        return true;
    default:
        return false;
    }
}

// What is written, and --help and --version instead of a search.
void takeOutputOption(OptionKey key, const char* value, const std::string& name, CommandLine& commandLine, GivenValues& given)
{
    switch (key) {
    case OptionKey::Totals:
        commandLine.showTotals = true;
        break;
    case OptionKey::Hits:
        commandLine.showHits = true;
        break;
    case OptionKey::AfterContext:
        given.after = lineCount(value, name);
        break;
    case OptionKey::BeforeContext:
        given.before = lineCount(value, name);
        break;
    case OptionKey::Context:
        given.both = lineCount(value, name);
        commandLine.contextGiven = true;
        break;
    case OptionKey::Null:
        commandLine.nameTerminator = '\0';
        break;
    case OptionKey::Help:
        commandLine.action = CommandAction::ShowHelp;
        break;
    case OptionKey::Version:
        commandLine.action = CommandAction::ShowVersion;
        break;
    default:
        break;
    }
}

// The operands, and what depends on more than one option.
void settle(CommandLine& commandLine, const GivenValues& given, int argc, char** argv)
{
    // As in grep, -A and -B win over -C; any of them asks for the hits.
    commandLine.contextGiven = commandLine.contextGiven || given.after || given.before;
    commandLine.showHits = commandLine.showHits || commandLine.contextGiven;
    commandLine.search.contextAfter = given.after.value_or(given.both);
    commandLine.search.contextBefore = given.before.value_or(given.both);
    if (given.pattern) {
        commandLine.search.type = SearchType::RegularExpression;
        commandLine.search.text = *given.pattern;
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
    commandLine.search.masks
        = splitMaskText(given.masks ? *given.masks : builtInFileTypes()[given.typeIndex.value_or(0)].MaskText);
}

} // namespace

CommandLine CommandLine::parse(int argc, char** argv)
{
    CommandLine commandLine;
    commandLine.search.threads = availableCores();
    GivenValues given;
    const std::string letters = shortOptions();
    const std::vector<option> longForms = longOptions();
    opterr = 0;
    optind = 1;
    for (int code; (code = getopt_long(argc, argv, letters.c_str(), longForms.data(), nullptr)) != -1;) {
        if (code == ':')
            throw UsageError("option '" + optionName(argv, optopt) + "' needs a value");
        const CommandOption* option = optionWithCode(code);
        if (option == nullptr)
            throw UsageError("unknown option '" + optionName(argv, optopt) + "'");
        if (!takeSearchOption(option->key, optarg, commandLine.search, given))
            takeOutputOption(option->key, optarg, optionName(argv, code), commandLine, given);
        if (commandLine.action != CommandAction::Search)
            return commandLine;
    }
    settle(commandLine, given, argc, argv);
    return commandLine;
}
