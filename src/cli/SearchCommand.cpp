#include "cli/SearchCommand.h"

#include "engine/MaskList.h"

#include <stdexcept>

SearchCommand::SearchCommand(const CommandLine& commandLine, std::FILE* output, std::FILE* messages)
    : command(commandLine)
    , output(output)
    , messages(messages)
{
    scanner.OnProblem = [this](ScanProblem problem, const std::string& fileName) {
        reportProblem(problem, fileName);
    };
    FileIterator1.OnFoundFile = [this](const std::string& FileName, const TSearchRec& SR) {
        FileIterator1FoundFile(FileName, SR);
    };
    FileIterator1.OnProcessDir = [this](const std::string&) { ++totalDirs; };
}

bool SearchCommand::run()
{
    if (!buffers.isComplete())
        throw std::runtime_error(buffers.failureMessages().front());
    scanner.setSearch(command.searchText, command.type, command.caseSensitive);
    FileIterator1.SetIterateSubDirs(command.searchSubdirs);
    for (const std::string& mask : splitMaskText(command.maskText))
        FileIterator1.Run(mask, command.startDirectory);
    writeList();
    if (command.showTotals)
        writeTotals();
    return found.size() > 0;
}

void SearchCommand::FileIterator1FoundFile(const std::string& FileName, const TSearchRec& SR)
{
    ++totalFiles;
    if (scanner.containsText(FileName, SR.directoryDescriptor(), SR.nameInDirectory()))
        found.add(FileName);
}

void SearchCommand::reportProblem(ScanProblem problem, const std::string& fileName)
{
    const char* const what = problem == ScanProblem::Open ? "Unable to open file : " : "Unable to close file : ";
    std::string line = what + fileName + '\n';
    std::fwrite(line.data(), 1, line.size(), messages);
}

void SearchCommand::writeList()
{
    for (std::string_view name : found.sorted()) {
        std::fwrite(name.data(), 1, name.size(), output);
        std::fputc(command.nameTerminator, output);
    }
}

void SearchCommand::writeTotals()
{
    std::fflush(output);
    std::fprintf(messages, "Total Dirs: %llu\nTotal Files: %llu\nTotal Found: %llu\n", totalDirs, totalFiles,
        static_cast<unsigned long long>(found.size()));
}
