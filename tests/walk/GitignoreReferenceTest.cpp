// The walk's --gitignore rule against git's own on trees made at random from fixed seeds: some
// trees a repository, some not, some with repositories nested in them, with random .gitignore
// lines, info/exclude files and the user's excludes. git lists a repository's untracked files
// that are not ignored (a nested repository as "name/"); files outside every repository it
// ignores none of. The walk must list exactly those.
#include "WalkTree.h"

#include "walk/WalkFilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// GITIGNORE_TREES=4000 tries more (the first 4000 agree with git 2.39).
const unsigned Trees = std::getenv("GITIGNORE_TREES") ? std::stoul(std::getenv("GITIGNORE_TREES")) : 300;

// Sets an environment variable for the life of the object, or unsets it with nullopt.
class ScopedVariable {
public:
    // A null value from getenv leaves `previous` empty, which is how the destructor tells a
    // variable that was unset from one that was set to an empty string.
    ScopedVariable(const char* name, const std::optional<std::string>& value)
        : name(name)
    {
        // The old value is copied into a string before anything is changed, since the pointer from
        // getenv may no longer hold after setenv or unsetenv.
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the test passes string
    // literals.
    const char* name;
    std::optional<std::string> previous;
};

// Wraps a path in single quotes for the shell that popen starts, so blanks and most signs pass
// through as they are. The text must hold no single quote itself, as none is escaped.
std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// What git wrote on its standard output; nullopt when it failed.
std::optional<std::string> gitOutput(const std::string& arguments)
{
    // The child inherits this process's environment, so the ScopedVariable objects alive at the
    // call decide which configuration git reads.
    FILE* pipe = ::popen(("git " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string output;
    char block[4096];
    // Appending by length keeps the NUL bytes that `ls-files -z` puts after each name.
    while (const std::size_t got = std::fread(block, 1, sizeof block, pipe))
        output.append(block, got);
    // Output counts only when git exits with 0; pclose also waits for the child, so its files are
    // complete on return.
    return ::pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

// True when any component starts with a dot: ".home/x" and "a/.gitignore" are hidden, "a.o" is
// not.
bool isHidden(const std::string& relative)
{
    return relative.starts_with('.') || relative.find("/.") != std::string::npos;
}

// Builds one tree on disk from a seed and remembers what it made. All choices come from one
// generator in a fixed order, so a seed gives the same tree again; adding, removing or reordering
// a draw changes the trees of all seeds.
class RandomTree {
public:
    RandomTree(unsigned seed, const WalkTree& tree)
        : random(seed)
        , tree(tree) {}

    void make()
    {
        // The root repository is drawn before anything else, so the rest of the tree may lie
        // inside it or, in about a quarter of the trees, outside any repository but the nested
        // ones.
        if (chance(75))
            addRepository("");
        fill("", 0);
        const std::string home = tree.path(".home");
        std::filesystem::create_directories(home + "/.config/git");
        if (chance(30)) {
            // "~" stands for HOME, which the test must already have pointed at the tree's .home.
            write(".home/.gitconfig", "[core]\n\texcludesFile = ~/user-ignore\n");
            write(".home/user-ignore", lines());
        } else if (chance(40)) {
            write(".home/.config/git/ignore", lines());
        }
    }

    // Each repository's root relative to the tree, "" for the tree's own.
    const std::vector<std::string>& repositories() const { return repositoryRoots; }
    // The tree's files, relative to it.
    const std::vector<std::string>& files() const { return madeFiles; }
    const std::string& description() const { return told; }

private:
    // The raw output of mt19937 is fixed by the standard, while the library's distributions may
    // differ between implementations, so a remainder is taken instead.
    bool chance(unsigned percent) { return random() % 100 < percent; }
    template <std::size_t Size>
    const char* pick(const char* const (&choices)[Size])
    {
        return choices[random() % Size];
    }

    void write(const std::string& relative, const std::string& content)
    {
        // Rule and configuration files go into the description but not into `madeFiles`, so they
        // take no part in the comparison; all of them lie under hidden names.
        tree.makeFile(relative, content);
        told += "== " + relative + "\n" + content;
    }

    // The directory is "" or ends in "/", so that paths can be made by plain concatenation and a
    // root can serve as a prefix.
    void addRepository(const std::string& directory)
    {
        const std::string path = tree.path(directory);
        if (!gitOutput("init -q " + quoted(path)))
            throw std::runtime_error("git init failed in " + path);
        repositoryRoots.push_back(directory);
        told += "== repository " + directory + "\n";
        if (chance(30))
            write(directory + ".git/info/exclude", lines());
    }

    std::string component()
    {
        static const char* const atoms[] = {"a", "b", "ab", "x", "d", "a.o", "*.o", "*", "?", "a*", "*b", "[ab]",
            "[!a]*", "**", "b?", "x[0-9]", "\\a", "[a-c]", "*.log", "d*"};
        return pick(atoms);
    }

    std::string line()
    {
        static const char* const odd[] = {"", "#a", "\\#a", "\\!a", "a ", "a\\ ", "a\\", "a\r", "*.o \r", "/", "!",
            "**", "*/", "**/", "/**", "a**", "**b", "a/**b", "[", "[]a]", "[!]a]*", "x[[:digit:]]", "[[:alpha:]]*"};
        if (chance(10))
            return pick(odd);
        std::string text = chance(20) ? "!" : "";
        if (chance(20))
            text += "/";
        else if (chance(10))
            text += "**/";
        const unsigned parts = 1 + random() % 3;
        for (unsigned i = 0; i < parts; ++i) {
            if (i > 0)
                text += '/';
            text += component();
        }
        if (chance(20))
            text += "/";
        return text;
    }

    std::string lines()
    {
        std::string text = chance(5) ? "\xEF\xBB\xBF" : "";
        for (unsigned count = 1 + random() % 4; count > 0; --count)
            text += line() + '\n';
        return text;
    }

    // Makes up to three files, perhaps a .gitignore, then up to two directories, and calls itself
    // for those. Depth starts at 0 and stops at 3, so a path has at most three directories above
    // its file.
    void fill(const std::string& directory, int depth)
    {
        static const char* const fileNames[] = {"a", "b", "ab", "x", "a.o", "b.o", "x1", "ab.log", "d", "c"};
        static const char* const directoryNames[] = {"a", "b", "d", "x", "ab", "sub"};
        for (unsigned count = random() % 4; count > 0; --count) {
            const std::string path = directory + pick(fileNames);
            // The same name can be drawn twice, and names like "a" are in both lists; skipping a
            // taken one keeps `madeFiles` free of duplicates.
            if (std::filesystem::exists(tree.path(path)))
                continue;
            tree.makeFile(path, "text");
            madeFiles.push_back(path);
        }
        if (chance(50))
            write(directory + ".gitignore", lines());
        if (depth == 3)
            return;
        for (unsigned count = random() % 3; count > 0; --count) {
            const std::string name = directory + pick(directoryNames);
            if (std::filesystem::exists(tree.path(name)))
                continue;
            const std::string sub = name + "/";
            tree.makeDir(sub);
            if (chance(15))
                addRepository(sub);
            fill(sub, depth + 1);
        }
    }

    std::mt19937 random;
    const WalkTree& tree;
    std::vector<std::string> repositoryRoots;
    std::vector<std::string> madeFiles;
    std::string told;
};

// git's answer: the files of a repository that ls-files lists as neither tracked nor ignored,
// in a repository nested in no ignored one; every file outside all repositories.
std::set<std::string> keptByGit(const WalkTree& tree, const RandomTree& made)
{
    std::map<std::string, std::set<std::string>> listed; // by repository root
    for (const std::string& root : made.repositories()) {
        const std::optional<std::string> output = gitOutput("-C " + quoted(tree.path(root)) + " ls-files --others --exclude-standard -z");
        if (!output)
            throw std::runtime_error("git ls-files failed in " + tree.path(root));
        std::istringstream entries(*output);
        // Names end in NUL and come unquoted; the root is put in front because git gives them
        // relative to the directory named by -C.
        for (std::string entry; std::getline(entries, entry, '\0');)
            listed[root].insert(root + entry);
    }
    // The longest root that is a proper prefix. A root is not inside itself, so with repositories
    // "" and "a/", "a/x" gives "a/" and "a/" gives "".
    const auto innermost = [&](const std::string& path) -> std::optional<std::string> {
        std::optional<std::string> found;
        for (const std::string& root : made.repositories()) {
            if (path.starts_with(root) && path != root && (!found || root.size() > found->size()))
                found = root;
        }
        return found;
    };
    // Climbs from repository to repository: "a/x" must be listed in "a/", then "a/" itself must be
    // listed in "". One ignored link on the way drops the file.
    const auto keptInOuter = [&](auto& self, const std::string& path) -> bool {
        const std::optional<std::string> root = innermost(path);
        if (!root)
            return true;
        if (!listed[*root].contains(path))
            return false;
        // A nested repository's root is a "name/" of the one around it.
        return root->empty() || !innermost(*root) || self(self, *root);
    };
    std::set<std::string> kept;
    for (const std::string& file : made.files()) {
        if (!isHidden(file) && keptInOuter(keptInOuter, file))
            kept.insert(file);
    }
    return kept;
}

bool gitRuns()
{
    return gitOutput("--version").has_value();
}

// Neither git nor the walk may find a repository around the tree.
bool inRepository(std::filesystem::path directory)
{
    // The file system's root is its own parent, which ends the loop. A .git counts whether it is a
    // directory or a file.
    for (; directory != directory.parent_path(); directory = directory.parent_path()) {
        if (std::filesystem::exists(directory / ".git"))
            return true;
    }
    return false;
}

TEST(GitignoreReference, WalkLeavesOutWhatGitIgnores)
{
    if (!gitRuns())
        GTEST_SKIP() << "git is not installed";
    int mismatches = 0;
    // Stops after three differing trees to keep the output readable; each seed stands for itself,
    // whatever the number of trees.
    for (unsigned seed = 1; seed <= Trees && mismatches < 3; ++seed) {
        const WalkTree tree;
        if (inRepository(tree.root()))
            GTEST_SKIP() << "the temporary directory is inside a git repository";
        // These must be set before make(), which already runs git. HOME leads to the tree's own
        // user files, and without XDG_CONFIG_HOME git looks for its ignore file in HOME/.config.
        const ScopedVariable home("HOME", tree.path(".home"));
        const ScopedVariable xdg("XDG_CONFIG_HOME", std::nullopt);
        const ScopedVariable noSystem("GIT_CONFIG_NOSYSTEM", "1");
        const ScopedVariable global("GIT_CONFIG_GLOBAL", std::nullopt);
        // Left set, GIT_DIR would send every git command to one repository in spite of -C.
        const ScopedVariable gitDirectory("GIT_DIR", std::nullopt);
        const ScopedVariable workTree("GIT_WORK_TREE", std::nullopt);
        const ScopedVariable ceiling("GIT_CEILING_DIRECTORIES", std::nullopt);
        RandomTree made(seed, tree);
        made.make();
        const std::set<std::string> expected = keptByGit(tree, made);
        WalkFilter filter("", "", true);
        const std::vector<std::string> files = walkedFiles(tree, "", filter);
        // Sets make the comparison independent of the order in which the walk meets the files.
        const std::set<std::string> walked(files.begin(), files.end());
        if (walked != expected) {
            ++mismatches;
            std::string onlyGit, onlyWalk;
            for (const std::string& path : expected)
                onlyGit += walked.contains(path) ? "" : " " + path;
            for (const std::string& path : walked)
                onlyWalk += expected.contains(path) ? "" : " " + path;
            ADD_FAILURE() << "seed " << seed << ": kept by git alone:" << onlyGit << "; by the walk alone:" << onlyWalk
                          << "\n"
                          << made.description();
        }
    }
}

} // namespace
