/*
 * Turns the text of an ignore file into rules and judges paths against them. parse cuts the text
 * into lines, and add gives each line that holds a pattern one of three shapes: plain comparison
 * for literals and suffixes, a compiled WildMatch for the rest. judge tries the rules from last to
 * first, and matches checks the plain runs noted by findPlainRuns before it starts the full
 * matcher. Rules hold offsets and indexes rather than views, so patternText and wildcards may grow
 * while lines are added.
 */
#include "walk/IgnoreRules.h"

#include <algorithm>

namespace {

// Trailing spaces go unless the last is escaped; the backslash then stays, and WildMatch takes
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

// Most names differ from a suffix in their last byte: that turns them down without a call.
bool endsWith(std::string_view subject, std::string_view suffix)
{
    // Answered first, since back() on an empty view is undefined; a wildcard rule with tailLength
    // 0 comes here.
    if (suffix.empty())
        return true;
    return subject.size() >= suffix.size() && subject.back() == suffix.back() && subject.ends_with(suffix);
}

// Just past the set that starts at open, read as WildMatch reads it; the end of the pattern for
// a set never closed.
std::size_t setEnd(std::string_view pattern, std::size_t open)
{
    std::size_t at = open + 1;
    if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^'))
        ++at;
    // A "]" in first place is a member of the set, not its end: for "[]a]" with open at 0 the
    // result is 4.
    bool first = true;
    while (at < pattern.size()) {
        if (pattern[at] == ']' && !first)
            return at + 1;
        first = false;
        if (pattern.substr(at).starts_with("[:")) {
            // The "]" of a class such as "[:digit:]" does not close the set. The search starts
            // after "[:", so that its colon cannot serve as the closing one too.
            const std::size_t close = pattern.find(":]", at + 2);
            if (close != std::string_view::npos) {
                at = close + 2;
                continue;
            }
        }
        at += pattern[at] == '\\' ? 2 : 1;
    }
    return pattern.size();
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
        // Without the npos case, newline + 1 would wrap to 0 and the last line would be read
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

// The runs of plain bytes between wildcards, sets and escapes. "**/" is a wildcard as a whole,
// since it may match nothing, its slash included.
void IgnoreRules::findPlainRuns(Wildcard& rule, std::string_view pattern)
{
    std::size_t runStart = 0;
    bool startsPlain = true;
    // Keeps the longest run as the inside text, the earlier one on a tie. "foo*bar.txt" gives head
    // 3, inside 7 bytes from 4, and tail 7.
    const auto endRun = [&](std::size_t end) {
        if (runStart == 0 && startsPlain)
            rule.headLength = static_cast<std::uint32_t>(end);
        if (end - runStart > rule.insideLength) {
            rule.insideStart = static_cast<std::uint32_t>(runStart);
            rule.insideLength = static_cast<std::uint32_t>(end - runStart);
        }
    };
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char c = pattern[at];
        if (c != '*' && c != '?' && c != '[' && c != '\\') {
            ++at;
            continue;
        }
        endRun(at);
        if (at == 0)
            startsPlain = false;
        if (c == '\\') {
            at += 2;
        } else if (c == '[') {
            at = setEnd(pattern, at);
        } else if (c == '*') {
            const std::size_t stars = at;
            while (at < pattern.size() && pattern[at] == '*')
                ++at;
            if (at - stars >= 2 && at < pattern.size() && pattern[at] == '/')
                ++at;
        } else {
            ++at;
        }
        // A backslash as the last byte moves at one past the end; the clamp keeps the length
        // subtraction below from wrapping.
        runStart = std::min(at, pattern.size());
    }
    if (runStart < pattern.size()) {
        endRun(pattern.size());
        rule.tailLength = static_cast<std::uint32_t>(pattern.size() - runStart);
    }
}

void IgnoreRules::add(std::string_view line)
{
    line = line.substr(0, line.find('\0'));
    if (line.empty() || line.front() == '#')
        return;
    // Trimmed before the "/" test, so that "build/  " still counts as directories only.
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
    // Tested after the trailing "/" is gone and before the leading one goes: "build/" stays
    // unanchored, "/build" is anchored. Thus "!/build/" becomes the literal "build", negated,
    // anchored and for directories only.
    rule.anchored = line.find('/') != std::string_view::npos;
    if (line.starts_with('/'))
        line.remove_prefix(1);
    if (line.empty())
        return;
    if (isPlain(line)) {
        rule.shape = Shape::Literal;
    } else if (!rule.anchored && line.size() > 1 && line.front() == '*' && isPlain(line.substr(1))) {
        // Only for unanchored rules: they see a bare name, where the "*" has no "/" to stop at.
        // "*.log" is stored as ".log".
        rule.shape = Shape::Suffix;
        line.remove_prefix(1);
    } else {
        rule.wildcard = static_cast<std::uint32_t>(wildcards.size());
        findPlainRuns(wildcards.emplace_back(line), line);
    }
    rule.start = static_cast<std::uint32_t>(patternText.size());
    rule.length = static_cast<std::uint32_t>(line.size());
    patternText.append(line);
    rules.push_back(rule);
}

bool IgnoreRules::matches(const Rule& rule, std::string_view subject) const
{
    const std::string_view pattern = patternOf(rule);
    switch (rule.shape) {
    case Shape::Literal:
        return subject == pattern;
    case Shape::Suffix:
        return endsWith(subject, pattern);
    case Shape::Pattern:
        break;
    }
    const Wildcard& wildcard = wildcards[rule.wildcard];
    // These tests can only refuse. The runs may overlap in the subject, so passing them proves
    // nothing and WildMatch still decides; a run of length 0 passes.
    if (!subject.starts_with(pattern.substr(0, wildcard.headLength))
        || !endsWith(subject, pattern.substr(pattern.size() - wildcard.tailLength))
        || subject.find(pattern.substr(wildcard.insideStart, wildcard.insideLength)) == std::string_view::npos)
        return false;
    return wildcard.match.matches(subject);
}

IgnoreRules::Verdict IgnoreRules::judge(std::string_view relativePath, std::string_view name, bool isDirectory) const
{
    // With "*.log" followed by "!keep.log", the name keep.log meets the negated rule first and is
    // Kept, while other.log falls through to the first rule and is Ignored.
    for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
        if (rule->directoryOnly && !isDirectory)
            continue;
        if (matches(*rule, rule->anchored ? relativePath : name))
            return rule->negated ? Verdict::Kept : Verdict::Ignored;
    }
    return Verdict::Unmatched;
}
