/*
 * A first-in, first-out queue of names: Pop advances Bottom and leaves the emptied strings in
 * place until Clear.
 */
#include "walk/TShortStack.h"

#include "walk/DirListing.h"

#include <cassert>
#include <utility>

void TShortStack::Push(std::string_view Name)
{
    if (Name == "." || Name == "..")
        return;
    Items.emplace_back(Name);
}

std::string TShortStack::Pop()
{
    assert(!Empty() && "TShortStack::Pop on an empty queue");
    return std::move(Items[Bottom++]);
}

std::size_t TShortStack::CollectSubDirs(const DirListing& Listing)
{
    const std::size_t before = Items.size();
    for (const DirListing::Entry entry : Listing) {
        if (entry.kind == DirListing::EntryKind::Directory)
            Push(entry.name);
    }
    // Counted by growth, so names that Push refuses are not included.
    return Items.size() - before;
}
