/*
 * Builds a chain of scopes, each linked to the one above, and asks it whether a path is ignored.
 * above calls below for each ancestor of the start that it can open, and below adds one link or
 * hands back the parent when the directory changes nothing. ignores climbs from the deepest scope
 * and stops at the first verdict.
 */
#include "walk/IgnoreScope.h"

#include "base/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory is a repository's root, for git, when it holds a .git directory or a .git file
// (a worktree's or a submodule's).
bool holdsRepository(int directory)
{
    struct stat status {};
    return ::fstatat(directory, ".git", &status, AT_SYMLINK_NOFOLLOW) == 0
        && (S_ISDIR(status.st_mode) || S_ISREG(status.st_mode));
}

} // namespace

IgnoreScope::IgnoreScope(Pointer parent, std::size_t baseLength, std::vector<File> files, bool inRepository,
    bool repositoryRoot)
    : parent(std::move(parent))
    , baseLength(baseLength)
    , files(std::move(files))
    , inRepository(inRepository)
    , repositoryRoot(repositoryRoot)
{
}

IgnoreScope::Pointer IgnoreScope::above(const std::string& start, const IgnoreFiles& files)
{
    Pointer scope;
    // "/home/me/" yields "/" and "/home/", but not the start itself. The "/" at the end is
    // required: without it find returns npos and end wraps to 0.
    for (std::size_t end = 1; end < start.size(); end = start.find('/', end) + 1) {
        const std::string directory = start.substr(0, end);
        // Without the right to list it, a directory's files can still be read.
        const FileDescriptor descriptor(::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!descriptor)
            continue;
        scope = below(std::move(scope), descriptor.get(), directory, files);
    }
    return scope;
}

IgnoreScope::Pointer IgnoreScope::below(Pointer parent, int directory, const std::string& path, const IgnoreFiles& files)
{
    if (directory < 0)
        return parent;
    const bool root = holdsRepository(directory);
    const bool inRepository = root || (parent && parent->inRepository);
    std::vector<File> found;
    const auto add = [&found](std::shared_ptr<const IgnoreRules> rules, bool fromGit) {
        if (rules)
            found.push_back(File{std::move(rules), fromGit});
    };
    // The order of these calls is the order of precedence, since ignores takes the first verdict.
    add(files.patterns(directory, path, ".ignore", RulesFile::Links::NotFollowed), false);
    if (inRepository)
        add(files.patterns(directory, path, ".gitignore", RulesFile::Links::NotFollowed), true);
    if (root) {
        const std::string gitDirectory = files.gitDirectory(path);
        if (!gitDirectory.empty())
            add(files.patterns(AT_FDCWD, {}, gitDirectory + "info/exclude", RulesFile::Links::Followed), true);
        add(files.userExcludes(gitDirectory, path), true);
    } else if (found.empty()) {
        // Sharing loses nothing: a directory that is not a root has the same inRepository as its
        // parent.
        return parent;
    }
    // A root gets a scope even without files, because its repositoryRoot flag is what shuts out
    // the outer git rules.
    return Pointer(new IgnoreScope(std::move(parent), path.size(), std::move(found), inRepository, root));
}

bool IgnoreScope::ignores(std::string_view path, std::size_t nameStart, bool isDirectory) const
{
    const std::string_view name = path.substr(nameStart);
    bool gitRulesHold = true;
    for (const IgnoreScope* scope = this; scope != nullptr; scope = scope->parent.get()) {
        // Each file judges the path from its own directory: with baseLength 5 for "/src/",
        // "/src/lib/a.o" becomes "lib/a.o".
        const std::string_view relative = path.substr(scope->baseLength);
        for (const File& file : scope->files) {
            if (file.fromGit && !gitRulesHold)
                continue;
            switch (file.rules->judge(relative, name, isDirectory)) {
            case IgnoreRules::Verdict::Ignored:
                return true;
            case IgnoreRules::Verdict::Kept:
                return false;
            case IgnoreRules::Verdict::Unmatched:
                break;
            }
        }
        // Cleared only after the root's own files were asked, so they still count; above it just
        // the .ignore files do.
        gitRulesHold = gitRulesHold && !scope->repositoryRoot;
    }
    return false;
}
