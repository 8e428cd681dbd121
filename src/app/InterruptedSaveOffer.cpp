/*
 * Goes through the journal's unfinished saves one at a time: each entry is examined against its
 * file, the user is told or asked where there is something to say, and the entry is then put back,
 * forgotten or left for later. A std::system_error from any of these steps ends in an error box
 * rather than reaching the caller.
 */
#include "app/InterruptedSaveOffer.h"

#include "files/FileOverwrite.h"
#include "files/OverwriteJournal.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PathText.h"

#include <QDateTime>

#include <system_error>

namespace {

QString reason(const std::system_error& error)
{
    // Uses the message of the error code alone, since what() can carry extra context in front of
    // it. That text is in the locale's encoding.
    return QString::fromLocal8Bit(error.code().message());
}

QString whenWritten(const OverwriteJournal::Entry& entry)
{
    // Shown in local time and to the second; the nanoseconds of the timespec are dropped.
    return QDateTime::fromSecsSinceEpoch(entry.written.tv_sec).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void offerOne(OverwriteJournal& journal, const OverwriteJournal::Entry& entry, MessageBoxes& boxes, QWidget* parent)
{
    const QString file = pathToText(entry.path);
    switch (journal.examine(entry)) {
    case OverwriteJournal::FileNow::Whole:
        break;
    case OverwriteJournal::FileNow::ChangedSince:
        boxes.ask(parent, MessageKind::Information,
            QStringLiteral("The last save of\n%1\nwas interrupted (%2), but the file has been changed, replaced or "
                           "removed since, so it is left as it is.")
                .arg(file, whenWritten(entry)),
            {MessageButton::Ok});
        break;
    case OverwriteJournal::FileNow::AsLeft:
        switch (boxes.ask(parent, MessageKind::Warning,
            QStringLiteral("The last save of\n%1\nwas interrupted (%2): the file may hold only part of the new text.\n\n"
                           "Put back the content it had before that save?\nYes puts it back, No keeps the file as "
                           "it is now, Cancel asks again at the next start.")
                .arg(file, whenWritten(entry)),
            {MessageButton::Yes, MessageButton::No, MessageButton::Cancel})) {
        case MessageButton::Yes:
            FileOverwrite::putBack(journal, entry);
            return;
        case MessageButton::No:
            break;
        // Cancel returns before forget, which is what keeps the entry for the next start.
        default:
            return;
        }
        break;
    }
    // Reached for a whole file, a changed one and the answer No. Yes leaves the entry to putBack.
    journal.forget(entry);
}

} // namespace

void InterruptedSaveOffer::offer(OverwriteJournal& journal, MessageBoxes& boxes, QWidget* parent)
{
    // The entries are held here by value, so forgetting one during the loop does not disturb the
    // iteration.
    std::vector<OverwriteJournal::Entry> entries;
    try {
        entries = journal.entries();
    } catch (const std::system_error& error) {
        boxes.showError(parent,
            QStringLiteral("Couldn't look for interrupted saves in %1: %2").arg(pathToText(journal.folder()), reason(error)));
        return;
    }
    for (const auto& entry : entries) {
        // Caught per entry: with three entries, a failure on the first still lets the other two be
        // offered.
        try {
            offerOne(journal, entry, boxes, parent);
        } catch (const std::system_error& error) {
            boxes.showError(parent,
                QStringLiteral("Couldn't put back the content of %1: %2.\nIt stays kept in %3, and is offered again "
                               "at the next start.")
                    .arg(pathToText(entry.path), reason(error), pathToText(journal.folder())));
        }
    }
}
