/*
 * Pure string work on paths: splitting, climbing, joining and normalising, without asking the file
 * system whether a path exists.
 */
#include "walk/PathUtils.h"

#include <filesystem>
#include <vector>

void SplitPath(std::string_view Path, DirStr& Dir, std::string& Name)
{
    const auto slash = Path.rfind('/');
    const auto nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    Dir.assign(Path.substr(0, nameStart));
    Name.assign(Path.substr(nameStart));
}

// Removes LevelCount + 1 directories from the end, since the loop includes level 0: "/a/b/c/" with
// 1 gives "/a/". The root "/" is never stripped.
DirStr StripDirs(std::string_view Path, int LevelCount)
{
    const auto slash = Path.rfind('/');
    std::string_view dir = Path.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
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
    if (joined.back() == '/')
        expanded += '/';
    return expanded;
}

std::string normalDirectory(std::string_view Directory)
{
    if (Directory.empty())
        return {};
    // Lexical only, so links are not resolved; the trailing slash that normalising keeps is cut,
    // except for "/".
    std::string path = std::filesystem::absolute(Directory).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
