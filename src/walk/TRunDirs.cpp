#include "walk/TRunDirs.h"

#include "walk/PathUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace {

std::string absoluteDirectory(std::string_view directory)
{
    if (!directory.empty() && directory.front() == '/')
        return std::string(directory);
    const std::unique_ptr<char, decltype(&std::free)> current(::getcwd(nullptr, 0), &std::free);
    if (!current)
        throw std::system_error(errno, std::generic_category(), "getcwd");
    std::string absolute = current.get();
    if (!directory.empty())
        absolute.append("/").append(directory);
    return absolute;
}

// Opening is the whole check: a missing directory, a file, or one the user may not read all
// fail here, before the walk reports anything.
void checkReadable(const std::string& directory)
{
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), directory);
    ::close(descriptor);
}

} // namespace

TRunDirs::TRunDirs() = default;

TRunDirs::~TRunDirs() = default;

void TRunDirs::Run(std::string_view Mask, std::string_view StartDir)
{
    FCancelSearch = false;
    DirStack.Clear();
    SubDirQueue.Clear();
    if (StartDir.empty())
        throw std::system_error(ENOENT, std::generic_category(), "empty start directory");
    const std::string start = absoluteDirectory(StartDir);
    checkReadable(start);
    walkFrom(Mask, start);
}

void TRunDirs::walkFrom(std::string_view Mask, const std::string& StartDir)
{
    SplitPath(ExpandPath(StartDir, Mask), FCurDir, NameMask);
    Matcher = MaskMatcher(NameMask);
    while (!FCancelSearch) {
        // An override of ProcessDir that skips the listing must not queue the last one again.
        Listing.clear();
        SearchPath.assign(FCurDir).append(NameMask);
        ProcessDir(SearchPath);
        if (FCancelSearch)
            break;
        const bool descends = FIterateSubDirs && SubDirQueue.CollectSubDirs(Listing) > 0;
        if (descends)
            NewLevel();
        TBigStack::PoppedName next = DirStack.PopName();
        if (next.LevelCount < 0)
            break;
        if (!descends)
            FCurDir = StripDirs(FCurDir, next.LevelCount);
        FCurDir.append(next.Name).append("/");
    }
}

void TRunDirs::FoundFile(const std::string& FileName, const TSearchRec& SR)
{
    if (OnFoundFile)
        OnFoundFile(FileName, SR);
    if (ProcessMessages)
        ProcessMessages();
}

void TRunDirs::ProcessDir(const std::string&)
{
    if (OnProcessDir)
        OnProcessDir(FCurDir);
    Listing.read(FCurDir);
    for (const DirListing::Entry entry : Listing) {
        if (entry.Kind != DirListing::EntryKind::File || !Matcher.matches(entry.Name))
            continue;
        FoundRec.assign(FCurDir, entry.Name);
        FoundFile(FoundRec.Path(), FoundRec);
        if (FCancelSearch)
            return;
    }
}

void TRunDirs::NewLevel()
{
    DirStack.Push(std::move(SubDirQueue));
    SubDirQueue = TShortStack();
}
