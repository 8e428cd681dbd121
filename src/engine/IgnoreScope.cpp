/*
 * Reads ignore files from disk and chains them into scopes, each linked to the one above it. above
 * builds the chain from the repository's root downwards, and below adds a link for a directory the
 * walk enters; both use withFiles, which hands back the parent when there is nothing to add.
 * ignores climbs from the innermost scope until a file of rules gives a verdict. Files are read
 * only while a scope is made, so a lookup touches no disk.
 */
#include "engine/IgnoreScope.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A file of rules that cannot be read, or is not a regular file (a link included, as git
// will not follow one), holds no rules.
std::string readRulesFile(int directory, const char* name)
{
    std::string text;
    // O_NONBLOCK keeps the open from waiting for a writer when the name belongs to a FIFO, which
    // the fstat check then drops.
    const int file = ::openat(directory, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return text;
    struct stat status {};
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
        char block[16 * 1024];
        for (;;) {
            const ssize_t got = ::read(file, block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            text.append(block, static_cast<std::size_t>(got));
        }
    }
    ::close(file);
    return text;
}

// The order matters: ignores stops at the first verdict, so .ignore must come first. Files without
// rules are left out, which lets withFiles see an empty list.
std::vector<IgnoreRules> directoryFiles(int directory)
{
    std::vector<IgnoreRules> files;
    for (const char* name : {".ignore", ".gitignore"}) {
        IgnoreRules rules = IgnoreRules::parse(readRulesFile(directory, name));
        if (!rules.empty())
            files.push_back(std::move(rules));
    }
    return files;
}

bool exists(const std::string& path, mode_t type)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

// Empty for an unreadable file as well as for an empty first line; gitDirectory treats both alike.
std::string firstLine(const std::string& path)
{
    std::string text = readRulesFile(AT_FDCWD, path.c_str());
    text = text.substr(0, text.find('\n'));
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

// The directory of a repository's info/exclude: .git itself, or for a worktree or submodule
// whose .git is a file, the directory it names (and its common directory when it has one).
std::string gitDirectory(const std::string& root)
{
    const std::string dotGit = root + ".git";
    if (exists(dotGit, S_IFDIR))
        return dotGit + "/";
    std::string named = firstLine(dotGit);
    if (!named.starts_with("gitdir: "))
        return {};
    // Drops the 8 bytes of "gitdir: ". A relative path counts from root, which ends in "/":
    // "../.git/modules/sub" under "/w/sub/" becomes "/w/sub/../.git/modules/sub".
    named.erase(0, 8);
    if (!named.starts_with('/'))
        named.insert(0, root);
    named += "/";
    const std::string common = firstLine(named + "commondir");
    if (common.empty())
        return named;
    // A relative common directory counts from the named one: "../.." in "/r/.git/worktrees/x/"
    // leads to "/r/.git/".
    return (common.starts_with('/') ? common : named + common) + "/";
}

bool holdsRepository(const std::string& directory)
{
    struct stat status {};
    return ::lstat((directory + ".git").c_str(), &status) == 0
        && (S_ISDIR(status.st_mode) || S_ISREG(status.st_mode));
}

} // namespace

IgnoreScope::IgnoreScope(Pointer parent, std::size_t baseLength, std::vector<IgnoreRules> files)
    : parent(std::move(parent))
    , baseLength(baseLength)
    , files(std::move(files))
{
}

IgnoreScope::Pointer IgnoreScope::withFiles(Pointer parent, std::size_t baseLength, std::vector<IgnoreRules> files)
{
    if (files.empty())
        return parent;
    // The constructor is private, so make_shared could not call it.
    return Pointer(new IgnoreScope(std::move(parent), baseLength, std::move(files)));
}

IgnoreScope::Pointer IgnoreScope::above(const std::string& start)
{
    std::string root = start;
    while (!holdsRepository(root)) {
        if (root == "/")
            return nullptr;
        // Cuts one directory while keeping the final "/": "/a/b/" becomes "/a/", then "/". This
        // needs an absolute start that ends in "/".
        root.pop_back();
        root.erase(root.rfind('/') + 1);
    }
    Pointer scope;
    if (const std::string gitDir = gitDirectory(root); !gitDir.empty()) {
        std::vector<IgnoreRules> exclude;
        IgnoreRules rules = IgnoreRules::parse(readRulesFile(AT_FDCWD, (gitDir + "info/exclude").c_str()));
        if (!rules.empty())
            exclude.push_back(std::move(rules));
        // Made first, so it is the outermost scope and is asked last.
        scope = withFiles(nullptr, root.size(), std::move(exclude));
    }
    // Stops short of start itself: for root "/r/" and start "/r/a/b/" it reads "/r/" and "/r/a/".
    // A directory that cannot be opened adds no link.
    for (std::size_t end = root.size(); end < start.size(); end = start.find('/', end) + 1) {
        const std::string directory = start.substr(0, end);
        const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        scope = withFiles(std::move(scope), directory.size(), directoryFiles(descriptor));
        ::close(descriptor);
    }
    return scope;
}

// The descriptor stays open for the caller; a negative one gives the parent's scope unchanged.
IgnoreScope::Pointer IgnoreScope::below(Pointer parent, int directory, const std::string& path)
{
    if (directory < 0)
        return parent;
    return withFiles(std::move(parent), path.size(), directoryFiles(directory));
}

bool IgnoreScope::ignores(std::string_view path, std::size_t nameStart, bool isDirectory) const
{
    const std::string_view name = path.substr(nameStart);
    for (const IgnoreScope* scope = this; scope != nullptr; scope = scope->parent.get()) {
        // Each scope sees the path from its own directory: for "/r/a/x.o" the scope of "/r/a/"
        // judges "x.o" and that of "/r/" judges "a/x.o".
        const std::string_view relative = path.substr(scope->baseLength);
        for (const IgnoreRules& rules : scope->files) {
            switch (rules.judge(relative, name, isDirectory)) {
            case IgnoreRules::Verdict::Ignored:
                return true;
            case IgnoreRules::Verdict::Kept:
                // A negated rule ends the climb too, so it overrides whatever the scopes above
                // say.
                return false;
            case IgnoreRules::Verdict::Unmatched:
                break;
            }
        }
    }
    return false;
}
