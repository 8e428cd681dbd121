#pragma once

class QAction;
class QPushButton;
class QWidget;
namespace Ui {
class TfrmRummageW;
}

// The designed fonts of the main window: 13-pixel black Arial, the bold navy title, the 12-pixel
// author line, the 11-pixel list buttons and counter headings, the bold Find button.
void applyDesignedFonts(QWidget& window, Ui::TfrmRummageW& ui);

// The File and Help menus' separators; the two that belong to the list commands are returned
// so that they can be hidden with them.
struct ListCommandSeparators {
    QAction* FileSeparator;
    QAction* PrintSeparator;
};
ListCommandSeparators addMenuSeparators(Ui::TfrmRummageW& ui);

// Makes `button` the window's default button: Enter presses it unless another button has the
// focus, which then takes the key itself.
void pressOnEnter(QWidget& window, QPushButton* button);
