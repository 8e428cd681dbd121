#pragma once

// How an occurrence of the search text must be bounded to count, in the order the search-type
// drop-down lists them; the last takes the text as a regular expression.
enum class SearchType { AnyOccurrence, WholeWord, StartsWith, EndsWith, RegularExpression };

// The search type at a drop-down index: 0, 1, 2 and 4 as listed, any other index "Ends with".
SearchType searchTypeFromIndex(int index);
