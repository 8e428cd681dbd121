#pragma once

// How an occurrence of the search text must be bounded to count, in the order the search-type
// drop-down lists them; the last takes the text as a regular expression.
enum class SearchType {
    AnyOccurrence,
    WholeWord,
    StartsWith,
    EndsWith,
    RegularExpression
};

// The search type at a drop-down index: 0, 1, 2 and 4 as listed, any other index "Ends with".
SearchType searchTypeFromIndex(int index);

// Whether an occurrence passes the search type's test of its bounds: boundedBefore and
// boundedAfter answer whether no word character touches it on that side, and are asked only
// when the type needs them.
template <typename BoundedBefore, typename BoundedAfter>
bool passesBounds(SearchType type, BoundedBefore boundedBefore, BoundedAfter boundedAfter)
{
    switch (type) {
    case SearchType::AnyOccurrence:
        return true;
    case SearchType::WholeWord:
        return boundedBefore() && boundedAfter();
    case SearchType::StartsWith:
        return boundedBefore();
    case SearchType::EndsWith:
        return boundedAfter();
    case SearchType::RegularExpression:
        return true; // the pattern bounds its own matches
    }
    return false;
}
