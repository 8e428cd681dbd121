#pragma once

#include "walk/TShortStack.h"
#include "walk/TStack.h"

#include <string>

// The queues of subdirectories still to visit, one per directory level of the walk; only the
// newest is ever consulted.
class TBigStack : public TStack<TShortStack> {
public:
    struct PoppedName {
        std::string Name;
        // Finished levels discarded on the way to Name; -1 when every queue is exhausted.
        int LevelCount = -1;
    };

    void Push(TShortStack&& Queue);
    // The next pending name of the newest queue that still has one. The queue it came from
    // stays on the stack even when it is now empty.
    PoppedName PopName();
};
