#pragma once

#include <string>

// The account of the last search that heads and ends a list report, as the main window shows
// it: the counters are the texts of their labels.
struct SearchSummary {
    bool IgnoreCase = true;
    std::string SearchType;     // "Whole word", as the drop-down names it
    std::string SearchText;     // the text of the last search
    std::string StartDirectory; // bytes, as the file system spells the path
    bool SearchSubdirs = false;
    std::string TotalDirs = "0";
    std::string TotalFiles = "0";
    std::string TotalFound = "0";
};
