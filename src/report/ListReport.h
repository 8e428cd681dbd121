#pragma once

#include "report/SearchSummary.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

class PageOutput;

// The case and search-type sentence, a blank line, the "Files containing" sentence and a blank
// line.
std::vector<std::string> listReportHeader(const SearchSummary& summary);
// A blank line and the four totals lines.
std::vector<std::string> listReportTotals(const SearchSummary& summary, std::size_t listed);

// One job: the header, one name per line in the order given, the totals; each part flows on
// across page breaks and a cancel skips the parts still to come.
void PrintListReport(PageOutput& output, const SearchSummary& summary, std::span<const std::string> List);
