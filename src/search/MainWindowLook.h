#pragma once

class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QMenuBar;
class QPushButton;
class QWidget;

// The window's font as the user chose it, carried to the controls that set their own size, and
// the labels beside each other kept at their designed gaps when the font changes their width.
class MainWindowLook {
public:
    // What the look sets: sizes, fonts, places and widths.
    struct Controls {
        QWidget* centralwidget;
        QMenuBar* menubar;
        QLabel* Image1;
        QLabel* lblAppTitleInfo;
        QLabel* lblVersion;
        QLabel* lblCopyright;
        QLabel* lblTotDirsHdg;
        QLabel* lblTotDirs;
        QLabel* lblTotFilesHdg;
        QLabel* lblTotFiles;
        QLabel* lblFilesFoundHdg;
        QLabel* lblFilesFound;
        QGroupBox* grpSearchFrom;
        QComboBox* DriveComboBox1;
        QComboBox* FileMask1;
        QGroupBox* grpFindBox;
        QPushButton* btnEdit;
        QPushButton* btnRemove;
        QPushButton* btnDeleteFile;
        QPushButton* btnPrint;
        QListView* ListBox1;
        QComboBox* cmbText;
        QPushButton* btnStartSearch;
        QComboBox* cmbSearchType;
    };

    // Measures the gaps as the form lays the labels out.
    MainWindowLook(QWidget& window, Controls controls);

    // The fixed size, the frame without a maximise button, the program's picture, the fonts.
    void applyDesignedLook();
    // Where the settings file says, or else in the middle of the screen.
    void placeWindow(bool useStoredPosition, int top, int left);
    // Also fits the drop-down lists to their entries in the new typeface.
    void ApplyMainFont();
    // Every row twice the list's width, so that long paths scroll instead of being cut short.
    void scrollListSideways();

private:
    static int gapAfter(const QLabel* first, const QLabel* second);
    // 13-pixel black Arial, the bold navy title, the 12-pixel author line, the 11-pixel list
    // buttons and counter headings, the bold Find button.
    void applyDesignedFonts();
    // The drop-down lists grow to their longest entry within their frames: the search type
    // takes the room it needs from the text box beside it, Find moving with it.
    void fitListsToEntries();

    QWidget& window;
    Controls controls;
    int titleGap;
    int dirsGap;
    int filesGap;
    int foundGap;
};
