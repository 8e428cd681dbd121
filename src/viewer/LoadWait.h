#pragma once

#include <functional>

class QWidget;

// Lets a command that needs the rest of a file being loaded wait for it without freezing the
// window: the parts are added one by one with the events run between them, a progress dialog
// with Cancel (Esc too) shows once the wait lasts, and cancelling ends the wait, not the load.
// The caller keeps the input given meanwhile from starting other commands.
class LoadWait {
public:
    static constexpr int ShowAfterMilliseconds = 200;

    // `addPart` adds one part and returns how much of the whole is in, from 0 to 1; `isDone`
    // says whether the wait is over. False when the user cancelled.
    static bool run(QWidget* parent, const std::function<bool()>& isDone, const std::function<double()>& addPart);
};
