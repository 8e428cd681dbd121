#pragma once

// How an occurrence of the search text must be bounded to count, in the order the search-type
// drop-down lists them.
enum class SearchType { AnyOccurrence, WholeWord, StartsWith, EndsWith };

// The search type at a drop-down index: 0, 1 and 2 as listed, any other index "Ends with".
SearchType searchTypeFromIndex(int index);
