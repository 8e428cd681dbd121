/*
 * Descends from the start directory to a listed file's folder with one openat per name, holding a
 * single descriptor at a time. The constructor ends either with that folder open and fileName set,
 * or in fail, which leaves folder at -1 and the reason in failure. openForReading then resolves
 * the name against the held descriptor, so renaming a folder afterwards does not redirect it.
 */
#include "engine/ListedPath.h"

#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The part of path below start, empty when path does not lie below it.
std::string_view below(std::string_view start, std::string_view path)
{
    if (start.empty() || path.size() <= start.size() || path.substr(0, start.size()) != start)
        return {};
    if (start.back() == '/')
        return path.substr(start.size());
    // Keeps a mere shared prefix out: with start "/a", "/ab/c" has 'b' here, not a slash.
    if (path[start.size()] != '/')
        return {};
    return path.substr(start.size() + 1);
}

} // namespace

ListedPath::ListedPath(const std::string& startDirectory, const std::string& path)
{
    std::string_view rest = below(startDirectory, path);
    if (rest.empty()) {
        fail(EINVAL);
        return;
    }
    folder = ::open(startDirectory.c_str(), FolderFlags);
    if (folder < 0) {
        fail(errno);
        return;
    }
    for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
        const std::string segment(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
        // The walk spells every path plainly: "", "." or ".." would climb out or stand still.
        if (segment.empty() || segment == "." || segment == "..") {
            fail(EINVAL);
            return;
        }
        const int next = ::openat(folder, segment.c_str(), FolderFlags | O_NOFOLLOW);
        // Saved before close, which may overwrite errno.
        const int code = errno;
        ::close(folder);
        folder = next;
        if (folder < 0) {
            fail(code);
            return;
        }
    }
    fileName = std::string(rest);
}

ListedPath::~ListedPath()
{
    if (folder >= 0)
        ::close(folder);
}

void ListedPath::fail(int code)
{
    if (folder >= 0)
        ::close(folder);
    folder = -1;
    failure = std::error_code(code, std::generic_category());
}

int ListedPath::openForReading() const
{
    // Replays the constructor's error through errno, so callers handle both failures alike.
    if (folder < 0) {
        errno = failure.value();
        return -1;
    }
    return ::openat(folder, fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
}
