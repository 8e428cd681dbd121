#pragma once

#include <string>

class IniBatch;
class IniContents;
class IniFile;

// What the "Search Options" dialog keeps in section "SearchOptions" of the settings file: the
// folders and files a search leaves out, the largest file it searches, binary files and
// .gitignore files; and hidden names, searched on request. Everything off and empty is the search without options.
struct SearchOptions {
    std::string ExcludeFolders; // masks joined by ";", matched against a directory's own name
    std::string ExcludeFiles;   // masks joined by ";", matched against a file's own name
    std::string LargestFile;    // a size as typed ("10M"); empty or 0: no limit
    bool SkipBinary = false;
    bool FollowGitignore = false;
    bool SearchHidden = false; // names that begin with "."

    bool operator==(const SearchOptions&) const = default;

    // A largest file that is no size reads as no limit.
    static SearchOptions read(const IniContents& stored);
    // The six keys as one replacement of the file; other keys of the section stay.
    void write(IniFile& ini) const;
    // The six keys added to a batch that other keys of the moment join.
    void addTo(IniBatch& batch) const;
};
