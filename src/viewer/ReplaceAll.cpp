#include "viewer/ReplaceAll.h"

#include <QAbstractUndoItem>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr int Steps = 1000;

// Qt joins text typed after an edit block to the block's last command when that one inserted
// text just before the caret, so that one undo would take back the typing and the whole Replace
// All; a command that does nothing ends the block instead.
class StepEnd : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

// The progress dialog, and the turns of the event loop between the run's steps.
class Turns {
public:
    Turns(QWidget* parent, const std::function<bool()>& isGone)
        : progress(QStringLiteral("Finding the occurrences..."), QStringLiteral("Cancel"), 0, Steps, parent)
        , isGone(isGone)
    {
        progress.setWindowTitle(QStringLiteral("Replace All"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(ReplaceAll::ShowAfterMilliseconds);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.setValue(0);
        sinceTurn.start();
    }

    bool isDue() const { return sinceTurn.elapsed() >= ReplaceAll::TurnMilliseconds; }
    // Runs the events; false when the run must stop.
    bool turn(double done)
    {
        progress.setValue(int(done * Steps));
        // Until the dialog shows, keys and clicks wait in the queue: run now, they would edit the
        // text in the middle of the run.
        QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        sinceTurn.start();
        return !progress.wasCanceled() && !isGone();
    }
    void setLabel(const QString& text) { progress.setLabelText(text); }

private:
    QProgressDialog progress;
    const std::function<bool()>& isGone;
    QElapsedTimer sinceTurn;
};

// The text that takes the place of the occurrences in one block, from the first to the last.
QString replacedInBlock(const QTextBlock& block, int blockStart, std::span<const TextRange> inBlock, bool upward,
    const QString& replacement)
{
    const QString lines = block.text();
    QString replaced;
    int at = (upward ? inBlock.back() : inBlock.front()).start;
    for (std::size_t k = 0; k < inBlock.size(); ++k) {
        const TextRange& range = inBlock[upward ? inBlock.size() - 1 - k : k];
        replaced.append(QStringView(lines).mid(at - blockStart, range.start - at)).append(replacement);
        at = range.end;
    }
    return replaced;
}

} // namespace

ReplaceAll::Outcome ReplaceAll::run(QPlainTextEdit& editor, EditorSearch& finder, const QString& text,
    const QString& replacement, const SearchChoices& choices, int from, const std::function<bool()>& isGone)
{
    Turns turns(&editor, isGone);
    // A turn before the first step, so that even a short run can be stopped before it begins.
    if (!turns.turn(0))
        return {0, 0, true};
    const double searched = choices.upward ? from : editor.document()->characterCount() - from;
    std::vector<TextRange> found;
    for (int at = from; const std::optional<TextRange> next = finder.find(text, at, choices);) {
        found.push_back(*next);
        at = choices.upward ? next->start : next->end;
        if (turns.isDue() && !turns.turn(0.5 * std::abs(at - from) / std::max(searched, 1.0)))
            return {int(found.size()), 0, true};
    }
    if (found.empty())
        return {};
    turns.setLabel(QStringLiteral("Replacing %L1 occurrences...").arg(found.size()));
    // Downward, each replacement moves the occurrences after it by how much longer it is (an
    // occurrence over a break between the pieces of a long line is one longer than the text).
    QTextCursor editing(editor.document());
    int moved = 0;
    int caret = 0;
    std::size_t done = 0;
    editing.beginEditBlock();
    while (done < found.size()) {
        // The occurrences in one block go in as one edit: a block of short lines holds dozens.
        const QTextBlock block = editor.document()->findBlock(found[done].start + moved);
        const int blockStart = block.position() - moved;
        const int blockEnd = blockStart + block.length() - 1;
        std::size_t next = done + 1;
        while (next < found.size() && found[next].start >= blockStart && found[next].end <= blockEnd)
            ++next;
        const TextRange& first = choices.upward ? found[next - 1] : found[done];
        const TextRange& last = choices.upward ? found[done] : found[next - 1];
        const QString replaced = next == done + 1
            ? replacement
            : replacedInBlock(block, blockStart, {found.begin() + std::ptrdiff_t(done), found.begin() + std::ptrdiff_t(next)},
                choices.upward, replacement);
        editing.setPosition(first.start + moved);
        editing.setPosition(last.end + moved, QTextCursor::KeepAnchor);
        editing.insertText(replaced);
        caret = choices.upward ? first.start : editing.position();
        if (!choices.upward)
            moved += int(replaced.size()) - (last.end - first.start);
        done = next;
        // The steps between two turns join the first one's undo step, which holds a replacement.
        if (done < found.size() && turns.isDue()) {
            editing.endEditBlock();
            if (!turns.turn(0.5 + 0.5 * double(done) / double(found.size()))) {
                if (isGone())
                    return {int(found.size()), int(done), true};
                break;
            }
            editing.joinPreviousEditBlock();
        }
    }
    // A stopped run ended its edit block before the turn.
    if (done < found.size())
        editing.joinPreviousEditBlock();
    editor.document()->appendUndoItem(new StepEnd);
    editing.endEditBlock();
    QTextCursor after(editor.document());
    after.setPosition(caret);
    editor.setTextCursor(after);
    return {int(found.size()), int(done), done < found.size()};
}
