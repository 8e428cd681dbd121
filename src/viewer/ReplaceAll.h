#pragma once

#include "viewer/EditorSearch.h"

#include <functional>

class QPlainTextEdit;

// Replace All in an editor: every occurrence from a position on (before it, upward), replaced
// in the search's order as one undo step, without freezing the window. It finds them all, then
// replaces them; between its steps the events run at least every TurnMilliseconds, and a
// progress dialog with Cancel (Esc too) shows once it lasts. Stopped while finding, it replaces
// nothing; stopped while replacing, the replacements made so far stay, still one undo step.
class ReplaceAll {
public:
    static constexpr int ShowAfterMilliseconds = 200;
    static constexpr int TurnMilliseconds = 10;

    struct Outcome {
        int found = 0; // so far, when stopped while finding
        int replaced = 0;
        bool stopped = false;
    };

    // The caret goes where the search would go on: after the last replacement downward, before
    // it upward. `isGone` says whether the editor dropped its document meanwhile, and with it
    // the finder: the run then stops and touches neither.
    static Outcome run(QPlainTextEdit& editor, EditorSearch& finder, const QString& text, const QString& replacement,
        const SearchChoices& choices, int from, const std::function<bool()>& isGone);
};
