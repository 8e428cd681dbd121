#include "viewer/ViewerDialogs.h"

#include "widgets/PathText.h"

#include <QFileDialog>
#include <QFontDialog>

std::optional<std::string> QtViewerDialogs::chooseSaveName(QWidget* parent, const std::string& lastName)
{
    QFileDialog dialog(parent, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // "*" and not "*.*": names without a dot are files too.
    dialog.setNameFilters({QStringLiteral("All files (*)"), QStringLiteral("Text files (*.txt)"),
        QStringLiteral("Batch files (*.bat)"), QStringLiteral("Pascal files (*.pas)")});
    if (!lastName.empty())
        dialog.selectFile(pathToText(lastName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return textToPath(dialog.selectedFiles().constFirst());
}

std::optional<QFont> QtViewerDialogs::chooseFont(QWidget* parent, const QFont& current)
{
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, current, parent, QStringLiteral("Font"),
        QFontDialog::MonospacedFonts);
    if (!accepted)
        return std::nullopt;
    return chosen;
}
