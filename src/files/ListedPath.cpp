/*
 * Reaches a listed file's folder by descending from the start directory, each name opened relative
 * to the descriptor before it. open() sets the folder, file name and error that openForReading()
 * then works from, so it has to come first. The descriptor and the path it was opened for belong
 * together: a failure clears both, so that a later open() cannot take a half-reached folder for
 * the right one.
 */
#include "files/ListedPath.h"

#include <cerrno>
#include <string_view>

#include <fcntl.h>

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The part of path below start; empty when path does not lie below it.
std::string_view below(std::string_view start, std::string_view path)
{
    if (start.empty() || path.size() <= start.size() || path.substr(0, start.size()) != start)
        return {};
    if (start.back() == '/')
        return path.substr(start.size());
    // A shared prefix is not enough: with start "/a/b", the path "/a/bc/x" has 'c' here and is
    // refused.
    if (path[start.size()] != '/')
        return {};
    return path.substr(start.size() + 1);
}

} // namespace

ListedPath::ListedPath(std::string startDirectory)
    : start(std::move(startDirectory))
{
}

void ListedPath::closeFolder()
{
    folder.reset();
    openFolderPath.clear();
}

bool ListedPath::fail(int code)
{
    closeFolder();
    failure = std::error_code(code, std::generic_category());
    return false;
}

bool ListedPath::open(const std::string& path)
{
    const std::string_view rest = below(start, path);
    if (rest.empty())
        return fail(EINVAL);
    const auto slash = path.rfind('/');
    const std::string_view folderPath = std::string_view(path).substr(0, slash);
    fileName = path.substr(slash + 1);
    failure.clear();
    if (folder && folderPath == openFolderPath)
        return true;
    closeFolder();
    // For start "/a" and path "/a/b/c.txt", rest is "b/c.txt" and "b/" is passed on.
    if (!openBelowStart(rest.substr(0, rest.size() - fileName.size())))
        return false;
    openFolderPath = folderPath;
    return true;
}

// Each name of the relative folder path (ending in "/" or empty) in turn, none through a link.
bool ListedPath::openBelowStart(std::string_view rest)
{
    folder.reset(::open(start.c_str(), FolderFlags));
    if (!folder)
        return fail(errno);
    for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
        const std::string segment(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
        // The walk spells every path plainly: "", "." or ".." would climb out or stand still.
        if (segment.empty() || segment == "." || segment == "..")
            return fail(EINVAL);
        const int next = ::openat(folder.get(), segment.c_str(), FolderFlags | O_NOFOLLOW);
        // Saved before reset() closes the parent folder, since that close may change errno.
        const int code = errno;
        folder.reset(next);
        if (!folder)
            return fail(code);
    }
    return true;
}

int ListedPath::openForReading() const
{
    if (!folder) {
        errno = failure.value();
        return -1;
    }
    return ::openat(folder.get(), fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
}
