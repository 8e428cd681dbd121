/*
 * Loads pattern files as shared, immutable rules and finds the git directory that a repository's
 * settings come from. userExcludes() caches rules by resolved path, while patterns() reads anew on
 * each call. Both pattern files and the one-line files read by lineOf() report excess size through
 * skip(), which collects paths until takeSkipped() hands them over.
 */
#include "walk/IgnoreFiles.h"

#include "walk/GitExcludesFile.h"

#include <fcntl.h>
#include <sys/stat.h>

IgnoreFiles::IgnoreFiles()
    : userValue(GitExcludesFile::userValue())
{
}

std::shared_ptr<const IgnoreRules> IgnoreFiles::patterns(int directory, const std::string& directoryPath,
    const std::string& name, RulesFile::Links links) const
{
    std::string text;
    switch (RulesFile::read(directory, name, links, RulesFile::LargestPatternFile, text)) {
    case RulesFile::Outcome::Read:
        break;
    case RulesFile::Outcome::TooLarge:
        skip(directoryPath + name, Trouble::PatternFileTooLarge);
        return nullptr;
    case RulesFile::Outcome::Unread:
        return nullptr;
    }
    auto rules = std::make_shared<const IgnoreRules>(IgnoreRules::parse(text));
    // A file without rules gives null just like a missing one, so callers have one case to test.
    return rules->empty() ? nullptr : rules;
}

std::shared_ptr<const IgnoreRules> IgnoreFiles::userExcludes(const std::string& gitDirectory, const std::string& root) const
{
    const std::string path = GitExcludesFile::forRepository(userValue, gitDirectory, root);
    if (path.empty())
        return nullptr;
    {
        const std::lock_guard lock(mutex);
        if (const auto known = userRules.find(path); known != userRules.end())
            return known->second;
    }
    // Read outside the lock; two threads that both read it keep the same rules.
    std::shared_ptr<const IgnoreRules> rules = patterns(AT_FDCWD, {}, path, RulesFile::Links::Followed);
    // The lock must not be held across patterns(), which may call skip() and lock the same
    // non-recursive mutex. A null result is stored too, so a file without rules is not read again.
    const std::lock_guard lock(mutex);
    return userRules.emplace(path, rules).first->second;
}

std::string IgnoreFiles::lineOf(const std::string& path) const
{
    std::string line;
    if (RulesFile::firstLine(AT_FDCWD, path, line) == RulesFile::Outcome::TooLarge)
        skip(path, Trouble::GitFileTooLarge);
    return line;
}

std::string IgnoreFiles::gitDirectory(const std::string& root) const
{
    const std::string dotGit = root + ".git";
    struct stat status {};
    if (::stat(dotGit.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return dotGit + "/";
    std::string named = lineOf(dotGit);
    if (!named.starts_with("gitdir: "))
        return {};
    named.erase(0, 8);
    // A relative name starts at root: "../m" under "/r/s/" gives "/r/s/../m/".
    if (!named.starts_with('/'))
        named.insert(0, root);
    named += "/";
    const std::string common = lineOf(named + "commondir");
    if (common.empty())
        return named;
    return (common.starts_with('/') ? common : named + common) + "/";
}

void IgnoreFiles::skip(const std::string& path, Trouble trouble) const
{
    const std::lock_guard lock(mutex);
    // skippedPaths is not emptied by takeSkipped(), which is what keeps a path from being reported
    // twice.
    if (skippedPaths.insert(path).second)
        skipped.push_back(Skipped{path, trouble});
}

std::vector<IgnoreFiles::Skipped> IgnoreFiles::takeSkipped() const
{
    const std::lock_guard lock(mutex);
    std::vector<Skipped> taken;
    taken.swap(skipped);
    return taken;
}
