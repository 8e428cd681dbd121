/*
 * Turns any integer index into a valid search type.
 */
#include "match/SearchType.h"

SearchType searchTypeFromIndex(int index)
{
    switch (index) {
    case 0:
        return SearchType::AnyOccurrence;
    case 1:
        return SearchType::WholeWord;
    case 2:
        return SearchType::StartsWith;
    case 4:
        return SearchType::RegularExpression;
    // Index 3 lands here, as do -1 and 5.
    default:
        return SearchType::EndsWith;
    }
}
