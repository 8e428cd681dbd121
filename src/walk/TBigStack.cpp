/*
 * Keeps one queue per level and tells the caller how many exhausted levels it dropped to find a
 * name.
 */
#include "walk/TBigStack.h"

#include <utility>

void TBigStack::Push(TShortStack&& Queue)
{
    Items.push_back(std::move(Queue));
}

TBigStack::PoppedName TBigStack::PopName()
{
    int levelCount = 0;
    while (!Empty() && Items.back().Empty()) {
        Items.pop_back();
        ++levelCount;
    }
    if (Empty())
        return {};
    return {Items.back().Pop(), levelCount};
}
