/*
 * Turns the text of an ignore file into a list of rules and judges paths against it. parse cuts
 * the text into lines, and add appends at most one rule for each, in file order. judge then walks
 * the list backwards and stops at the first hit.
 */
#include "engine/IgnoreRules.h"

#include "engine/WildMatch.h"

namespace {

// Trailing spaces go unless the last is escaped; the backslash then stays, and wildMatch takes
// "\ " as a space.
std::string_view withoutTrailingSpaces(std::string_view line)
{
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ') {
        std::size_t backslashes = 0;
        while (backslashes < end - 1 && line[end - 2 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 1)
            break;
        --end;
    }
    return line.substr(0, end);
}

} // namespace

IgnoreRules IgnoreRules::parse(std::string_view text)
{
    IgnoreRules compiled;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without a newline takes all the text; npos + 1 would wrap to 0 and loop
        // forever.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        compiled.add(line);
    }
    return compiled;
}

bool IgnoreRules::isPlain(std::string_view text)
{
    return text.find_first_of("*?[\\") == std::string_view::npos;
}

void IgnoreRules::add(std::string_view line)
{
    if (line.empty() || line.front() == '#')
        return;
    line = withoutTrailingSpaces(line);
    Rule rule;
    if (line.starts_with('!')) {
        rule.negated = true;
        line.remove_prefix(1);
    }
    if (line.ends_with('/')) {
        rule.directoryOnly = true;
        line.remove_suffix(1);
    }
    if (line.empty())
        return;
    // Tested after the trailing "/" is cut but before the leading one: "build/" stays unanchored,
    // "/build" is anchored.
    rule.anchored = line.find('/') != std::string_view::npos;
    if (line.starts_with('/'))
        line.remove_prefix(1);
    if (line.empty())
        return;
    rule.pattern = std::string(line);
    if (isPlain(line))
        rule.shape = Shape::Literal;
    else if (!rule.anchored && line.size() > 1 && line.front() == '*' && isPlain(line.substr(1))) {
        rule.shape = Shape::Suffix;
        rule.pattern.erase(0, 1);
    }
    rules.push_back(std::move(rule));
}

bool IgnoreRules::matches(const Rule& rule, std::string_view subject)
{
    switch (rule.shape) {
    case Shape::Literal:
        return subject == rule.pattern;
    case Shape::Suffix:
        return subject.ends_with(rule.pattern);
    case Shape::Pattern:
        break;
    }
    return wildMatch(rule.pattern, subject);
}

IgnoreRules::Verdict IgnoreRules::judge(std::string_view relativePath, std::string_view name, bool isDirectory) const
{
    // With "*.log" followed by "!keep.log", keep.log meets the negated rule first and is Kept.
    for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
        if (rule->directoryOnly && !isDirectory)
            continue;
        if (matches(*rule, rule->anchored ? relativePath : name))
            return rule->negated ? Verdict::Kept : Verdict::Ignored;
    }
    return Verdict::Unmatched;
}
