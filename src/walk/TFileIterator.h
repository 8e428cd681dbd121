#pragma once

#include "walk/TRunDirs.h"

#include <memory>
#include <string>
#include <vector>

// The walker with its two flags (cancel, subdirectories), and optionally the full path of
// every found file and every processed directory collected, in the order the walk reports them.
class TFileIterator : public TRunDirs {
public:
    bool CancelSearch() const { return FCancelSearch; }
    void SetCancelSearch(bool value) { FCancelSearch = value; }
    bool IterateSubDirs() const { return FIterateSubDirs; }
    void SetIterateSubDirs(bool value) { FIterateSubDirs = value; }

    // Both lists start off, and the search leaves them off: it takes each file as the walk
    // reports it.
    // On gives an empty list where there is none and keeps an existing one; off releases it.
    bool UseFileList() const { return FUseFileList; }
    void SetUseFileList(bool value);
    bool UseDirList() const { return FUseDirList; }
    void SetUseDirList(bool value);

    // Null while the matching Use...List is off.
    const std::vector<std::string>* FileList() const { return FFileList.get(); }
    const std::vector<std::string>* DirList() const { return FDirList.get(); }

protected:
    void FoundFile(const std::string& FileName, const TSearchRec& SR) override;
    // A directory enters DirList after all of its files have entered FileList.
    void ProcessDir(const std::string& SearchPath) override;

private:
    std::unique_ptr<std::vector<std::string>> FFileList;
    std::unique_ptr<std::vector<std::string>> FDirList;
    bool FUseFileList = false;
    bool FUseDirList = false;
};
