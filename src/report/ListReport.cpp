/*
 * Words the header and totals of a list report and prints them around the file names as one job.
 * Both texts are built as finished lines before the job begins, so all three parts take the same
 * path through PageOutput, which wraps them and breaks pages. The search's own counters arrive as
 * text and are copied as they stand.
 */
#include "report/ListReport.h"

#include "base/Ascii.h"
#include "report/PageOutput.h"

#include <algorithm>

namespace {

std::string asciiLowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), asciiLower);
    return text;
}

} // namespace

std::vector<std::string> listReportHeader(const SearchSummary& summary)
{
    // Nothing is cut: the start directory is a path and keeps every character.
    const std::string caseRule = summary.IgnoreCase ? "ignored" : "respected";
    std::string filesContaining = "Files containing \"" + summary.SearchText + "\" in " + summary.StartDirectory;
    if (summary.SearchSubdirs)
        filesContaining += " and subdirectories";
    filesContaining += " follow:";
    return {
        "When files were searched, letter \"case\" was " + caseRule + " and search type was \""
            + asciiLowerCase(summary.SearchType) + "\".",
        std::string(),
        filesContaining,
        std::string(),
    };
}

std::vector<std::string> listReportTotals(const SearchSummary& summary, std::size_t listed)
{
    return {
        std::string(),
        "Total Dirs Searched...: " + summary.TotalDirs,
        "Total Files Searched..: " + summary.TotalFiles,
        "Number of Files Found.: " + summary.TotalFound,
        "Number of Files Listed: " + std::to_string(listed),
    };
}

void PrintListReport(PageOutput& output, const SearchSummary& summary, std::span<const std::string> List)
{
    // The spans in the loop below only point into these vectors, so both must live until the last
    // part is printed.
    const std::vector<std::string> header = listReportHeader(summary);
    const std::vector<std::string> totals = listReportTotals(summary, List.size());
    output.setHeadingLayout(HeadingLayout::List);
    // A PrintError thrown here leaves no job begun, so no endJob is owed.
    output.beginJob({});
    for (const std::span<const std::string> part : {std::span<const std::string>(header), List,
             std::span<const std::string>(totals)}) {
        if (output.cancelRequested())
            break;
        output.PrintLines({}, part);
    }
    // Reached after a cancel as well: the begun job still gets its last footer and its endDoc.
    output.endJob();
}
