#pragma once

#include "cli/CommandLine.h"
#include "cli/NameList.h"
#include "engine/FileScanner.h"
#include "engine/SearchBuffers.h"
#include "walk/TFileIterator.h"

#include <cstdio>
#include <string>

// One search run as the main window makes it: a walk per mask of the mask text, each reported
// file scanned, the found names kept in the result list's order and written when the walks end.
class SearchCommand {
public:
    SearchCommand(const CommandLine& commandLine, std::FILE* output, std::FILE* messages);

    // Runs the walks and writes the list; true when a file was found. Throws std::system_error
    // when a walk cannot start and std::runtime_error when the buffers cannot be had.
    bool run();

private:
    void FileIterator1FoundFile(const std::string& FileName, const TSearchRec& SR);
    void reportProblem(ScanProblem problem, const std::string& fileName);
    void writeList();
    void writeTotals();

    const CommandLine& command;
    std::FILE* output;
    std::FILE* messages;
    SearchBuffers buffers = SearchBuffers::allocate();
    FileScanner scanner{buffers};
    TFileIterator FileIterator1;
    NameList found;
    unsigned long long totalDirs = 0;
    unsigned long long totalFiles = 0;
};
