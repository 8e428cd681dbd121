/*
 * Turns a tree into a flat loop: Run resets the state and resolves the start, then walkFrom
 * alternates between processing the current directory and picking the next one. ProcessDir leaves
 * the sifted listing behind, and walkFrom queues its subdirectories from there, so the two share
 * listing, FCurDir and directories. FCancelSearch, which a handler may set at any event, is tested
 * after each file and before any queueing.
 */
#include "walk/TRunDirs.h"

#include "base/PathUtils.h"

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

} // namespace

TRunDirs::TRunDirs() = default;

TRunDirs::~TRunDirs() = default;

void TRunDirs::Run(std::string_view Mask, std::string_view StartDir)
{
    // A cancelled walk leaves pending names in DirStack, so both containers are emptied here. A
    // cancel set before Run is lost.
    FCancelSearch = false;
    DirStack.Clear();
    SubDirQueue.Clear();
    // Without this check absoluteDirectory would turn an empty start into the current directory.
    if (StartDir.empty())
        throw std::system_error(ENOENT, std::generic_category(), "empty start directory");
    walkFrom(Mask, absoluteDirectory(StartDir));
}

// Opening the start directory is the whole check: a missing directory, a file, or one the
// user may not read all fail there, before the walk reports anything.
void TRunDirs::walkFrom(std::string_view Mask, const std::string& StartDir)
{
    // Fills FCurDir and NameMask, which the matcher and the first scope are built from.
    directories.startWalk(Mask, StartDir, FCurDir, NameMask);
    matcher = MaskMatcher(NameMask);
    if (filter) {
        firstDepth = directories.depth();
        aboveFirst = filter->startScope(FCurDir);
        scopes.clear();
    }
    bool entered = true;
    while (!FCancelSearch) {
        // An override of ProcessDir that skips the listing must not queue the last one again.
        listing.clear();
        if (entered) {
            searchPath.assign(FCurDir).append(NameMask);
            ProcessDir(searchPath);
            if (processMessages && !FCancelSearch)
                processMessages();
            if (FCancelSearch)
                break;
        }
        const bool descends = FIterateSubDirs && SubDirQueue.CollectSubDirs(listing) > 0;
        if (descends)
            NewLevel();
        TBigStack::PoppedName next = DirStack.PopName();
        if (next.LevelCount < 0)
            break;
        if (!descends) {
            FCurDir = StripDirs(FCurDir, next.LevelCount);
            // One level for the directory just finished plus one for each exhausted queue: with
            // LevelCount 1, leaving /s/a/b/ for /s/d/ drops 2 levels, b and a.
            directories.leave(static_cast<std::size_t>(next.LevelCount) + 1);
        }
        FCurDir.append(next.Name).append("/");
        entered = directories.enter(next.Name.c_str());
    }
    // A cancelled walk keeps nothing open until the next one.
    directories.clear();
}

void TRunDirs::FoundFile(const std::string& FileName, const TSearchRec& SR)
{
    if (OnFoundFile)
        OnFoundFile(FileName, SR);
    if (processMessages)
        processMessages();
}

void TRunDirs::ProcessDir(const std::string&)
{
    if (OnProcessDir)
        OnProcessDir(FCurDir);
    const int directory = directories.current();
    if (directory < 0 && dirNotOpened && !DirectoryChain::isGone(directories.currentError()))
        dirNotOpened(FCurDir, directories.currentError());
    listing.setKeepsHidden(filter != nullptr);
    listing.read(directory);
    // Must come before the files are reported and before walkFrom queues subdirectories, as both
    // read what is left in listing.
    if (filter)
        siftListing(directory);
    for (const DirListing::Entry entry : listing) {
        if (entry.kind != DirListing::EntryKind::File || !matcher.matches(entry.name))
            continue;
        foundRec.assign(FCurDir, entry.name, directory);
        FoundFile(foundRec.Path(), foundRec);
        if (FCancelSearch)
            return;
    }
}

void TRunDirs::siftListing(int directory)
{
    // Drops the scopes of levels already left, so that back() is the parent's: at depth 3 with
    // firstDepth 1 two scopes stay, and a sibling's is discarded.
    scopes.resize(directories.depth() - firstDepth);
    scopes.push_back(filter->scopeOf(scopes.empty() ? aboveFirst : scopes.back(), directory, FCurDir));
    filter->sift(listing, scopes.back(), FCurDir, matcher, FIterateSubDirs);
}

void TRunDirs::NewLevel()
{
    DirStack.Push(std::move(SubDirQueue));
    // A moved-from queue has no guaranteed content, so the next directory starts with a fresh one.
    SubDirQueue = TShortStack();
}
