#pragma once

#include "walk/TStack.h"

#include <cstddef>
#include <string>
#include <string_view>

class DirListing;

// The subdirectory names of one directory, taken out in the order they went in.
class TShortStack : public TStack<std::string> {
public:
    // "." and ".." are never queued.
    void Push(std::string_view Name);
    // The oldest name; the queue must not be Empty.
    std::string Pop();
    // Queues the directories of the listing in listing order; returns how many.
    std::size_t CollectSubDirs(const DirListing& Listing);
};
