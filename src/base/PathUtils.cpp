/*
 * Takes paths apart and puts them together as text; only normalDirectory consults the system, for
 * the current directory. The functions that return a string_view point into the caller's path,
 * which must outlive the result.
 */
#include "base/PathUtils.h"

#include <filesystem>
#include <vector>

DirStr StripDirs(std::string_view Path, int LevelCount)
{
    const auto slash = Path.rfind('/');
    std::string_view dir = Path.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
    // Each round drops the final "/" and then the last name: "/usr/include/a.h" at level 0 goes
    // from "/usr/include/" to "/usr/". The size test stops at "/" or at an emptied relative path.
    for (int level = 0; level <= LevelCount && dir.size() > 1; ++level) {
        dir.remove_suffix(1);
        dir = dir.substr(0, dir.rfind('/') + 1);
    }
    return DirStr(dir);
}

std::string ExpandPath(std::string_view Directory, std::string_view Mask)
{
    std::string joined;
    if (Mask.empty() || Mask.front() != '/') {
        joined.assign(Directory);
        joined += '/';
    }
    joined += Mask;

    // The segments are views into joined, which must stay unchanged until expanded is built.
    std::vector<std::string_view> segments;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        const bool isLast = slash == std::string_view::npos;
        if (segment.empty() || (segment == "." && !isLast))
            continue;
        if (segment == ".." && !isLast) {
            if (!segments.empty())
                segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }

    std::string expanded;
    for (const std::string_view segment : segments) {
        expanded += '/';
        expanded += segment;
    }
    // joined holds at least one "/" here, so back() is valid; an empty mask on "/a" gives "/a/".
    if (joined.back() == '/')
        expanded += '/';
    return expanded;
}

namespace {

std::size_t nameBegin(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace

std::string_view nameOf(std::string_view Path)
{
    return Path.substr(nameBegin(Path));
}

std::string_view directoryOf(std::string_view Path)
{
    const auto begin = nameBegin(Path);
    if (begin == 0)
        return ".";
    if (begin == 1)
        return "/";
    return Path.substr(0, begin - 1);
}

// Path must not view Dir's own text, as Dir is overwritten before Name is copied from Path.
void SplitPath(std::string_view Path, DirStr& Dir, std::string& Name)
{
    const auto name = nameOf(Path);
    Dir.assign(Path.substr(0, Path.size() - name.size()));
    Name.assign(name);
}

std::string_view stemOf(std::string_view Path)
{
    const auto name = nameOf(Path);
    const auto dot = name.rfind('.');
    // "a.tar.gz" gives "a.tar", while ".profile" has its only dot at 0 and stays whole.
    if (dot == std::string_view::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

std::string normalDirectory(std::string_view Directory)
{
    if (Directory.empty())
        return {};
    std::string path = std::filesystem::absolute(Directory).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
