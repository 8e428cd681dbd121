#pragma once

class MessageBoxes;
class OverwriteJournal;
class QWidget;

// At the start of the window, each save written over a file in place that did not finish (a
// crash, a kill, a full disk) is offered to be undone: Yes puts back the content the file had
// before it, No keeps the file as it is now and drops the kept content, Cancel (or a box closed
// without a choice) asks again at the next start. A file changed or replaced since is never
// written: the user is told, and the kept content dropped.
class InterruptedSaveOffer {
public:
    static void offer(OverwriteJournal& journal, MessageBoxes& boxes, QWidget* parent);
};
