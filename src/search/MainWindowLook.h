#pragma once

class QAction;
class QLabel;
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

// The window's font as the user chose it, carried to the controls that set their own size, and
// the labels beside each other kept at their designed gaps when the font changes their width.
class MainWindowLook {
public:
    // Measures the gaps as the form lays the labels out.
    MainWindowLook(QWidget& window, Ui::TfrmRummageW& ui);

    // The fixed size, the frame without a maximise button, the program's picture, the fonts.
    void applyDesignedLook();
    // Where the settings file says, or else in the middle of the screen.
    void placeWindow(bool useStoredPosition, int top, int left);
    void ApplyMainFont();
    // Every row twice the list's width, so that long paths scroll instead of being cut short.
    void scrollListSideways();

private:
    static int gapAfter(const QLabel* first, const QLabel* second);

    QWidget& window;
    Ui::TfrmRummageW& ui;
    int TitleGap;
    int DirsGap;
    int FilesGap;
    int FoundGap;
};
