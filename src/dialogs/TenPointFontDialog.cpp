#include "dialogs/TenPointFontDialog.h"

#include "widgets/MessageBoxes.h"

#include <QFontDatabase>
#include <QPushButton>

TenPointFontDialog::TenPointFontDialog(MessageBoxes& messageBoxes, QWidget* parent)
    : QFontDialog(parent)
    , boxes(messageBoxes)
{
    setObjectName(QStringLiteral("FontDialog1"));
    // The platform's own dialog could neither be limited to scalable faces nor refuse a size.
    setOption(QFontDialog::DontUseNativeDialog);
    setOption(QFontDialog::ScalableFonts);
    // No pictures on the buttons, as in the program's message boxes.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setIcon({});
}

void TenPointFontDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        const QFont chosen = currentFont();
        if (!QFontDatabase::families().contains(chosen.family())) {
            boxes.showMessage(this, QStringLiteral("There is no font of that name. Choose a font from the list."));
            return;
        }
        if (chosen.pointSize() != OnlySize) {
            boxes.showMessage(this, QStringLiteral("Size must be %1 points.").arg(OnlySize));
            return;
        }
    }
    QFontDialog::done(result);
}
