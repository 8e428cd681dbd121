/*
 * Adds optional collecting of paths to the walk by extending its two virtual steps; each flag is
 * switched together with its list, so a set flag means the list exists.
 */
#include "walk/TFileIterator.h"

namespace {

void switchList(std::unique_ptr<std::vector<std::string>>& list, bool on)
{
    if (!on)
        list.reset();
    else if (!list)
        list = std::make_unique<std::vector<std::string>>();
}

} // namespace

void TFileIterator::SetUseFileList(bool value)
{
    FUseFileList = value;
    switchList(FFileList, value);
}

void TFileIterator::SetUseDirList(bool value)
{
    FUseDirList = value;
    switchList(FDirList, value);
}

void TFileIterator::FoundFile(const std::string& FileName, const TSearchRec& SR)
{
    TRunDirs::FoundFile(FileName, SR);
    if (FUseFileList)
        FFileList->push_back(FileName);
}

void TFileIterator::ProcessDir(const std::string& SearchPath)
{
    TRunDirs::ProcessDir(SearchPath);
    // CurDir is stored because SearchPath also carries the name mask.
    if (FUseDirList)
        FDirList->push_back(CurDir());
}
