/*
 * Shows the modal save, font and line dialogs and returns each answer as an optional, empty after
 * a cancel, so callers can stop without changing anything.
 */
#include "viewer/ViewerDialogs.h"

#include "viewer/FixedFontDialog.h"
#include "widgets/ChosenPath.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PathText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

#include <sys/stat.h>

std::optional<std::string> QtViewerDialogs::chooseSaveName(QWidget* parent, const std::string& lastName,
    const std::string& folder)
{
    QFileDialog dialog(parent, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // "*" and not "*.*": names without a dot are files too.
    dialog.setNameFilters({QStringLiteral("All files (*)"), QStringLiteral("Text files (*.txt)"),
        QStringLiteral("Batch files (*.bat)"), QStringLiteral("Pascal files (*.pas)")});
    // A name from an earlier save wins over the folder, which is only the starting place for a
    // first save.
    if (!lastName.empty())
        dialog.selectFile(pathToText(lastName));
    else if (!folder.empty())
        dialog.setDirectory(pathToText(folder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString shown = dialog.selectedFiles().constFirst();
    // The path is kept in two forms: the text the dialog shows, and the bytes used for the file.
    const std::string chosen = chosenPath(shown);
    // The dialog asks before it replaces a file, but it cannot see a file whose name is not
    // UTF-8: it asks the same here.
    struct stat status {};
    // The extra question needs both: bytes that differ from the plain conversion of the shown
    // text, and an existing entry. lstat doesn't follow links, so a link with no target counts as
    // existing.
    if (chosen != textToPath(shown) && ::lstat(chosen.c_str(), &status) == 0
        && QtMessageBoxes().ask(parent, MessageKind::Warning,
               QFileInfo(shown).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
               {MessageButton::Yes, MessageButton::No})
            != MessageButton::Yes)
        return std::nullopt;
    return chosen;
}

std::optional<FontChoice> QtViewerDialogs::chooseFont(QWidget* parent, const QFont& current, StoredColour colour)
{
    FixedFontDialog dialog(current, colour, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{dialog.selectedFont(), dialog.selectedColour()};
}

std::optional<int> QtViewerDialogs::chooseLine(QWidget* parent, int current, int last)
{
    bool chosen = false;
    // getInt returns a number after a cancel too, so only the flag tells the two apart.
    const int line = QInputDialog::getInt(parent, QStringLiteral("Go to Line"),
        QStringLiteral("&Line number (1 - %L1):").arg(last), current, 1, last, 1, &chosen);
    return chosen ? std::optional<int>(line) : std::nullopt;
}
