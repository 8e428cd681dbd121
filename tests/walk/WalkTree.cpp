#include "WalkTree.h"

#include "match/MaskMatcher.h"
#include "walk/TRunDirs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace {

struct stat entryStatus(const std::string& path)
{
    struct stat status {};
    // lstat describes a link itself, not its target, so links are neither regular files nor
    // directories and drop out of the expected events.
    if (::lstat(path.c_str(), &status) != 0)
        throw std::system_error(errno, std::generic_category(), path);
    return status;
}

} // namespace

WalkTree::WalkTree()
    : Root(Scratch.path().string())
{
}

std::string WalkTree::path(std::string_view relative) const
{
    return Root + "/" + std::string(relative);
}

void WalkTree::makeDir(std::string_view relative) const
{
    std::filesystem::create_directories(path(relative));
}

void WalkTree::makeFile(std::string_view relative, std::string_view content) const
{
    const std::filesystem::path filePath = path(relative);
    std::filesystem::create_directories(filePath.parent_path());
    std::ofstream file(filePath, std::ios::binary);
    file << content;
    if (!file)
        throw std::runtime_error("cannot write " + path(relative));
}

std::vector<std::string> WalkTree::listing(std::string_view relative) const
{
    const std::string dirPath = path(relative);
    DIR* dir = ::opendir(dirPath.c_str());
    if (dir == nullptr)
        throw std::system_error(errno, std::generic_category(), dirPath);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        // One test drops ".", ".." and all hidden names, which a walk is expected to pass over.
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

std::vector<std::string> WalkTree::expectedEvents(
    std::string_view relative, std::string_view mask, Subdirs subdirs) const
{
    std::string dir = path(relative);
    // An empty relative path already gives the root with a slash, so a second one must not be
    // added.
    if (dir.back() != '/')
        dir += '/';
    std::vector<std::string> events;
    addExpected(dir, mask, subdirs, events);
    return events;
}

void WalkTree::addExpected(const std::string& dir, std::string_view mask, Subdirs subdirs,
    std::vector<std::string>& events) const
{
    events.push_back("D " + dir);
    const std::vector<std::string> names = listing(std::string_view(dir).substr(Root.size() + 1));
    for (const std::string& name : names) {
        if (S_ISREG(entryStatus(dir + name).st_mode) && MaskMatcher(mask).matches(name))
            events.push_back("F " + dir + name);
    }
    if (subdirs == Subdirs::Excluded)
        return;
    for (const std::string& name : names) {
        if (S_ISDIR(entryStatus(dir + name).st_mode))
            addExpected(dir + name + "/", mask, subdirs, events);
    }
}

// Replaces both handlers. They keep a reference to events, so the list has to outlive every walk
// that runs with them.
void recordEvents(TRunDirs& walker, std::vector<std::string>& events)
{
    walker.OnProcessDir = [&events](const std::string& DirName) {
        events.push_back("D " + DirName);
    };
    walker.OnFoundFile = [&events](const std::string& FileName, const TSearchRec&) {
        events.push_back("F " + FileName);
    };
}

std::vector<std::string> walkedFiles(const WalkTree& tree, std::string_view relative, WalkFilter& filter)
{
    TRunDirs walker;
    walker.filter = &filter;
    std::vector<std::string> files;
    walker.OnFoundFile = [&](const std::string& path, const TSearchRec&) {
        files.push_back(path.substr(tree.root().size() + 1));
    };
    walker.Run("*.*", tree.path(relative));
    std::sort(files.begin(), files.end());
    return files;
}
