/*
 * Prints one text file as one job: the loader opens it and PageOutput receives its lines one by
 * one, wrapping them and breaking pages.
 */
#include "report/ContentsReport.h"

#include "report/PageOutput.h"
#include "report/TextFileLines.h"

#include <vector>

namespace {

// The loader holds the file only during its own report, also when the job fails.
class OpenFile {
public:
    explicit OpenFile(TextFileLines& loader)
        : loader(loader)
    {
        loader.Open();
    }
    ~OpenFile() { loader.Close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

private:
    TextFileLines& loader;
};

} // namespace

bool PrintFileContents(PageOutput& output, TextFileLines& loader, const std::string& FileName)
{
    loader.SetFileName(FileName);
    // Opened before beginJob, so an unreadable file starts no job; Close runs on that early return
    // too.
    const OpenFile file(loader);
    if (!loader.IsOpen())
        return false;
    std::vector<std::string> oneLine(1);
    output.setHeadingLayout(HeadingLayout::Contents);
    output.beginJob(FileName);
    // Line numbers start at 1, so the loop includes n.
    const std::size_t n = loader.LineCount();
    for (std::size_t i = 1; i <= n; ++i) {
        oneLine.front() = loader.Line(i);
        output.PrintLines(FileName, oneLine);
        // Leaving the loop still reaches endJob, which finishes the job already begun.
        if (output.cancelRequested())
            break;
    }
    output.endJob();
    return true;
}
