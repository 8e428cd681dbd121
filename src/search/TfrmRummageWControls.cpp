// The main window's helpers get the controls of the form they touch, and only those, so that a
// reader of each sees what it may change.
#include "search/TfrmRummageW.h"

#include "match/MaskList.h"
#include "search/SearchLocation.h"
#include "search/ViewerWindow.h"
#include "ui_TfrmRummageW.h"

// Gathers borrowed pointers: the form keeps the widgets, and a helper holding them must not use
// them once the form is gone. Designated initializers have to follow the order in which the struct
// declares its members, so a control added to the struct takes the same place here.
MainWindowLook::Controls TfrmRummageW::lookControls() const
{
    return {
        .centralwidget = ui->centralwidget,
        .menubar = ui->menubar,
        .Image1 = ui->Image1,
        .lblAppTitleInfo = ui->lblAppTitleInfo,
        .lblVersion = ui->lblVersion,
        .lblCopyright = ui->lblCopyright,
        .lblTotDirsHdg = ui->lblTotDirsHdg,
        .lblTotDirs = ui->lblTotDirs,
        .lblTotFilesHdg = ui->lblTotFilesHdg,
        .lblTotFiles = ui->lblTotFiles,
        .lblFilesFoundHdg = ui->lblFilesFoundHdg,
        .lblFilesFound = ui->lblFilesFound,
        .grpSearchFrom = ui->grpSearchFrom,
        .DriveComboBox1 = ui->DriveComboBox1,
        .FileMask1 = ui->FileMask1,
        .grpFindBox = ui->grpFindBox,
        .btnEdit = ui->btnEdit,
        .btnRemove = ui->btnRemove,
        .btnDeleteFile = ui->btnDeleteFile,
        .btnPrint = ui->btnPrint,
        .ListBox1 = ui->ListBox1,
        .cmbText = ui->cmbText,
        .btnStartSearch = ui->btnStartSearch,
        .cmbSearchType = ui->cmbSearchType,
    };
}

// Also adds the File and Help menus' separators, named as the form names its menu items: the
// two between the list commands are theirs, to be hidden with them.
ResultListCommands::Controls TfrmRummageW::listCommandControls()
{
    // insertSeparator makes the new action a child of the menu, which therefore owns it. The
    // object name is what lets a later findChild pick out one separator among several.
    const auto separatorBefore = [](QMenu* menu, QAction* item, const char* name) {
        QAction* separator = menu->insertSeparator(item);
        separator->setObjectName(QString::fromLatin1(name));
        return separator;
    };
    // Filling the struct already changes the File menu, since two of its members are separators
    // made on the spot. A second call would insert all four separators again, so this runs once
    // per window.
    const ResultListCommands::Controls controls{
        .ListBox1 = ui->ListBox1,
        .btnEdit = ui->btnEdit,
        .btnRemove = ui->btnRemove,
        .btnDeleteFile = ui->btnDeleteFile,
        .btnPrint = ui->btnPrint,
        .FileOpen = ui->FileOpen,
        .FileSeparator = separatorBefore(ui->F1, ui->FileRemove, "FileSeparator"),
        .FileRemove = ui->FileRemove,
        .FileDelete = ui->FileDelete,
        .PrintSeparator = separatorBefore(ui->F1, ui->FilePrint1, "PrintSeparator"),
        .FilePrint1 = ui->FilePrint1,
    };
    // These two are not handed to the list's commands. N2 is fetched again by its name in
    // resultListMenuControls, so the two spellings must agree.
    separatorBefore(ui->F1, ui->FileExit, "N2");
    separatorBefore(ui->H1, ui->HelpAbout, "N1");
    return controls;
}

// After listCommandControls, whose separator before Exit ends the list's part of the File menu.
ResultListMenu::Controls TfrmRummageW::resultListMenuControls() const
{
    // If listCommandControls has not run yet, findChild finds no N2 and saveListBefore is null.
    return {
        .ListBox1 = ui->ListBox1,
        .designedCommands = {ui->FileOpen, ui->FileRemove, ui->FileDelete, ui->FilePrint1},
        .fileMenu = ui->F1,
        .saveListBefore = ui->F1->findChild<QAction*>(QStringLiteral("N2"), Qt::FindDirectChildrenOnly),
    };
}

// The text, the search type and the two check boxes appear twice: by name, and again among the
// inputs. Find is left out of the inputs, and the File menu out of the menu actions. A menu's
// menuAction is its entry in the menu bar, so disabling that shuts the whole menu.
MainWindowSearch::Controls TfrmRummageW::searchControls() const
{
    return {
        .btnStartSearch = ui->btnStartSearch,
        .FileFind = ui->FileFind,
        .cmbText = ui->cmbText,
        .cmbSearchType = ui->cmbSearchType,
        .chkIgnoreCase = ui->chkIgnoreCase,
        .chkIncludeSubdirs = ui->chkIncludeSubdirs,
        .ListBox1 = ui->ListBox1,
        .lblTotDirs = ui->lblTotDirs,
        .lblTotFiles = ui->lblTotFiles,
        .lblFilesFound = ui->lblFilesFound,
        .inputs = {ui->DriveComboBox1, ui->DirectoryListBox1, ui->FileListBox1, ui->cmbText, ui->cmbSearchType,
            ui->chkIgnoreCase, ui->chkIncludeSubdirs, ui->FileMask1},
        .menuActions = {ui->H1->menuAction(), ui->Options1->menuAction()},
    };
}

// The parts dereferenced here must already exist, whereas settings, location and viewer are
// reached only when a callback runs.
MainWindowSearch::Window TfrmRummageW::searchWindow()
{
    // The callbacks capture this, so they must not outlive the window. Each looks up its answer
    // when called: a viewer exchanged through setViewer, another directory or another mask counts
    // from the next call on.
    return {
        .widget = *this,
        .results = *results,
        .listCommands = *listCommands,
        .searchOptions = *searchOptions,
        .hits = *hits,
        .listMenu = *resultListMenu,
        .boxes = boxes,
        .buffers = buffers,
        .viewer = [this]() -> ViewerWindow& { return *viewer; },
        .startDirectory = [this] { return location->directoryPath(); },
        .masks = [this] { return splitMaskText(selectedMaskText()); },
        .threads = [this] { return settings->searchThreads(); },
        .remember = [this](const QString& text) { settings->remember(text); },
        .ended = [this] { searchEnded(); },
    };
}

// All these inputs are also given to searchControls, so settings and search work on the same
// widgets; only the hints item is extra.
MainWindowSettingsBinding::Controls TfrmRummageW::settingsControls() const
{
    return {
        .FileMask1 = ui->FileMask1,
        .cmbText = ui->cmbText,
        .chkIgnoreCase = ui->chkIgnoreCase,
        .chkIncludeSubdirs = ui->chkIncludeSubdirs,
        .cmbSearchType = ui->cmbSearchType,
        .mnuHints = ui->mnuHints,
    };
}
