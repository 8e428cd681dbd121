#include "search/TfrmRummageW.h"

#include "base/AppInfo.h"
#include "base/TextLimit.h"
#include "dialogs/TfrmAbout.h"
#include "dialogs/TfrmOptions.h"
#include "files/Trash.h"
#include "match/FileTypes.h"
#include "print/PrintDialogSource.h"
#include "print/PrintTarget.h"
#include "search/MainWindowHits.h"
#include "search/MainWindowLook.h"
#include "search/ResultListCommands.h"
#include "search/ResultListModel.h"
#include "search/SearchLocation.h"
#include "search/SearchOptionsCommands.h"
#include "search/ViewerWindow.h"
#include "search/WindowKeys.h"
#include "settings/DeleteToTrashSetting.h"
#include "settings/IniFile.h"
#include "settings/MainWindowSettings.h"
#include "ui_TfrmRummageW.h"
#include "widgets/HintSwitch.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PathText.h"

#include <QCloseEvent>
#include <QLineEdit>

#include <optional>
#include <utility>

TfrmRummageW::TfrmRummageW(std::string iniFileName, MessageBoxes& messageBoxes, QWidget* parent,
    const BufferAllocator& allocator)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmRummageW>())
    , boxes(messageBoxes)
    , absentViewer(std::make_unique<AbsentViewer>())
    , viewer(absentViewer.get())
{
    ui->setupUi(this);
    look = std::make_unique<MainWindowLook>(*this, lookControls());
    look->applyDesignedLook();
    ui->cmbText->lineEdit()->setMaxLength(static_cast<int>(TextLimit));

    results = new ResultListModel(this);
    // The model has to be set before connectCommands, which connects to the list's selection
    // model: setModel gives the view a new one.
    ui->ListBox1->setModel(results);
    listCommands = std::make_unique<ResultListCommands>(*this, listCommandControls(), *results, boxes);
    listCommands->whileDeletingAll = [this](bool deleting) { showDeletingAll(deleting); };
    resultListMenu = new ResultListMenu(*this, resultListMenuControls(), *results, boxes, [this] { return isIdle(); });
    resultListMenu->setShowHits([this] { showHits(); });
    hints = new HintSwitch(this);
    settings = std::make_unique<MainWindowSettingsBinding>(*this, settingsControls(), std::move(iniFileName), *hints, boxes);
    searchOptions = new SearchOptionsCommands(
        *this, {ui->Options1, ui->lblTotFilesHdg, ui->lblTotFiles},
        settings->iniFileName(), boxes, [this] { return isIdle(); }, [this] { return GetShowHints(); });

    // The handlers use search and location, which do not exist yet. They look them up only when a
    // signal arrives, so nothing may change those inputs unblocked before both are made.
    connectCommands();

    // The viewer is looked up at each call, so that one set later by setViewer is used.
    hits = new MainWindowHits(*this, *ui->F1, *ui->FileOpen, *ui->ListBox1, *results, settings->iniFileName(),
        [this]() -> ViewerWindow& { return *viewer; });
    search = std::make_unique<MainWindowSearch>(searchControls(), searchWindow());

    new WindowKeys(*this, ui->btnStartSearch, ui->grpTextToFind, ui->cmbText, menuBar(), ui->F1);

    FormCreate(allocator);
}

// The form's buttons, menu items and inputs to their handlers.
void TfrmRummageW::connectCommands()
{
    connect(ui->cmbText, &QComboBox::editTextChanged, this, [this] { search->followText(); });
    connect(ui->cmbSearchType, &QComboBox::currentIndexChanged, this, [this] { search->takeSearchType(); });
    connect(ui->FileMask1, &QComboBox::currentIndexChanged, this, &TfrmRummageW::FileMask1Change);
    connect(ui->btnStartSearch, &QPushButton::clicked, this, &TfrmRummageW::btnStartSearchClick);
    connect(ui->FileFind, &QAction::triggered, this, &TfrmRummageW::btnStartSearchClick);
    connect(ui->FileExit, &QAction::triggered, this, &TfrmRummageW::FileExitClick);
    connect(ui->mnuHints, &QAction::triggered, this, &TfrmRummageW::mnuHintsClick);
    connect(ui->HelpAbout, &QAction::triggered, this, &TfrmRummageW::HelpAboutClick);
    connect(ui->btnPrint, &QPushButton::clicked, this, &TfrmRummageW::FilePrint1Click);
    connect(ui->FilePrint1, &QAction::triggered, this, &TfrmRummageW::FilePrint1Click);
    connect(ui->User1, &QAction::triggered, this, &TfrmRummageW::User1Click);
    connect(ui->btnRemove, &QPushButton::clicked, this, &TfrmRummageW::btnRemoveClick);
    connect(ui->FileRemove, &QAction::triggered, this, &TfrmRummageW::btnRemoveClick);
    connect(ui->btnDeleteFile, &QPushButton::clicked, this, &TfrmRummageW::btnDeleteFileClick);
    connect(ui->FileDelete, &QAction::triggered, this, &TfrmRummageW::btnDeleteFileClick);
    connect(ui->ListBox1, &QAbstractItemView::clicked, this, &TfrmRummageW::UpdateEditCommand);
    connect(ui->ListBox1, &QAbstractItemView::doubleClicked, this, &TfrmRummageW::ListBox1DblClick);
    connect(ui->btnEdit, &QPushButton::clicked, this, &TfrmRummageW::ListBox1DblClick);
    connect(ui->FileOpen, &QAction::triggered, this, &TfrmRummageW::ListBox1DblClick);
    connect(ui->ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TfrmRummageW::UpdateEditCommand);
}

void TfrmRummageW::showHits()
{
    hits->show();
}

// The location is a child of the directory tree, and the base class deletes the child widgets only
// after this body, so the directory can still be read here.
TfrmRummageW::~TfrmRummageW()
{
    settings->write(location->directoryPath());
}

// Puts the stored state into the window in a fixed order: the file types before the inputs that
// choose among them, the location before the font and the masks, which both use it.
void TfrmRummageW::FormCreate(const BufferAllocator& allocator)
{
    ui->lblAppTitleInfo->setText(GetAppTitle());
    ui->lblVersion->setText(GetVersionText());
    ui->lblCopyright->setText(GetAuthorLine());
    results->clear();
    ui->ListBox1->setEnabled(false);
    UpdateListControls(true);

    const MainWindowSettings stored = settings->read();
    fillFileTypes();
    settings->restoreInputs(stored);
    // currentIndexChanged comes only when the index really changes, so the search type is taken
    // here in any case.
    search->takeSearchType();

    // The callback already runs inside this constructor, while location is still unset;
    // DirectoryListBox1Change may therefore use only the label.
    location = new SearchLocation(ui->DriveComboBox1, ui->DirectoryListBox1, ui->lblDirInfo,
        ui->FileListBox1, [this] { DirectoryListBox1Change(); });
    restoreStartLocation(stored.StartDirectory);

    look->placeWindow(stored.SaveWindowPos, stored.Top, stored.Left);
    // Goes through ApplyMainFont, which uses location, so it cannot come earlier.
    setMainFontName(QString::fromStdString(stored.FontName));

    location->setFileMasks(selectedMaskText());
    look->scrollListSideways();
    obtainBuffers(allocator);
    // The new font may have shortened the directory label differently, and that does not call the
    // owner back; the title, a copy of the label, is made again.
    DirectoryListBox1Change();
}

void TfrmRummageW::obtainBuffers(const BufferAllocator& allocator)
{
    buffers = SearchBuffers::allocate(allocator);
    for (const std::string& message : buffers.failureMessages())
        boxes.showMessage(this, QString::fromStdString(message));
    // A missing buffer keeps Find off for good. Otherwise Find keeps its state: the empty-text
    // rule follows edits of the text, so a restored empty text still lists every file of the
    // chosen type.
    if (!buffers.isComplete()) {
        ui->btnStartSearch->setEnabled(false);
        ui->FileFind->setEnabled(false);
    }
}

void TfrmRummageW::fillFileTypes()
{
    const auto& table = builtInFileTypes();
    fileTypes.assign(table.begin(), table.end());
    // The first item added becomes the current one and would emit currentIndexChanged, whose
    // handler uses location before it exists.
    const QSignalBlocker blocker(ui->FileMask1);
    for (std::size_t i = 0; i < fileTypes.size(); ++i)
        ui->FileMask1->addItem(QString::fromStdString(fileTypes[i].Description), static_cast<int>(i));
}

void TfrmRummageW::restoreStartLocation(const std::string& storedDirectory)
{
    // Nothing stored, or nothing handed over, leaves the directory that SearchLocation chose for
    // itself. The same directory stays when the change fails, as selectDirectory then alters
    // nothing.
    if (storedDirectory.empty())
        return;
    if (!location->selectDirectory(storedDirectory))
        boxes.showError(this, QStringLiteral("Couldn't change to directory: ") + pathToText(storedDirectory));
}

// During a run the directory is only kept; searchEnded applies it, so the start location does not
// move under a running search.
void TfrmRummageW::showStartDirectory(const std::string& directory)
{
    if (isIdle())
        restoreStartLocation(directory);
    else
        handedOverDuringSearch = directory; // the last one handed over wins
}

void TfrmRummageW::searchEnded()
{
    if (handedOverDuringSearch.empty())
        return;
    // Emptied as it is taken, so that the end of the next search does not apply it again.
    const std::string directory = std::exchange(handedOverDuringSearch, {});
    restoreStartLocation(directory);
}

void TfrmRummageW::ApplyMainFont()
{
    look->ApplyMainFont();
    // The label's text was shortened to fit using the old font's widths.
    location->refreshDirectoryLabel();
}

void TfrmRummageW::setMainFontName(const QString& name)
{
    // Starting from the present font changes the family only; size and style stay as they are.
    QFont windowFont = font();
    windowFont.setFamily(name);
    setFont(windowFont);
    ApplyMainFont();
}

bool TfrmRummageW::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TfrmRummageW::FormActivate()
{
    // During a search the text box is disabled and cannot take the focus; it gets it back when
    // the search ends.
    if (ui->cmbText->isEnabled())
        ui->cmbText->setFocus();
}

void TfrmRummageW::closeEvent(QCloseEvent* event)
{
    // A refused close leaves the window open and emits nothing; closed goes out only once the
    // close is accepted.
    event->setAccepted(FormCloseQuery());
    if (event->isAccepted())
        emit closed();
}

// The viewer is asked first, because its answer can keep the window open, and then a running
// search or deletion must go on. Only a certain close stops them.
bool TfrmRummageW::FormCloseQuery()
{
    const bool mayClose = viewer->QuerySaveChanges();
    if (mayClose) {
        search->stop();
        listCommands->stopDeleting();
    }
    return mayClose;
}

void TfrmRummageW::btnStartSearchClick()
{
    search->startOrCancel();
}

void TfrmRummageW::FileExitClick()
{
    // Goes through closeEvent, so the menu item asks about unsaved changes just as the window's
    // own close button does.
    close();
}

void TfrmRummageW::mnuHintsClick()
{
    hints->setOn(!hints->isOn());
    // The tick is set from the switch itself, so the two cannot drift apart. setChecked does not
    // emit triggered, so this handler is not called again.
    ui->mnuHints->setChecked(hints->isOn());
}

void TfrmRummageW::HelpAboutClick()
{
    TfrmAbout::showModal(this);
}

void TfrmRummageW::FilePrint1Click()
{
    if (!isIdle())
        return;
    // The printer object is made at the first print and kept for later ones; a target that is
    // already set is used as it is.
    if (!printTarget) {
        applicationPrinter = std::make_unique<PrintTarget>();
        printTarget = applicationPrinter.get();
    }
    listCommands->FilePrint1Click(printSource(), *printTarget);
}

PrintDialogSource TfrmRummageW::printSource() const
{
    PrintDialogSource source;
    source.IniFileName = settings->iniFileName();
    source.ShowHints = GetShowHints();
    source.Search.IgnoreCase = GetIgnoreCase();
    source.Search.SearchType = GetSearchTypeName().toStdString();
    // The text and the start directory come from the search object, not from the text box and the
    // tree, which may have been changed since the run. The totals below are the texts of the
    // labels, as the user sees them.
    source.Search.SearchText = search->searchedText();
    source.Search.StartDirectory = search->startDirectory();
    source.Search.SearchSubdirs = GetSearchSubdirs();
    source.Search.TotalDirs = GetTotalDirs().toStdString();
    source.Search.TotalFiles = GetTotalFiles().toStdString();
    source.Search.TotalFound = GetTotalFound().toStdString();
    return source;
}

void TfrmRummageW::User1Click()
{
    if (!isIdle())
        return;
    TfrmOptions frmOptions(settings->iniFileName(), GetShowHints(), boxes, this);
    frmOptions.exec();
    // Without OK neither the font nor the other options are taken over.
    if (!frmOptions.OKPressed())
        return;
    // Letter case counts: "arial" is another name than "Arial".
    if (font().family() != frmOptions.FontName())
        setMainFontName(frmOptions.FontName());
    settings->takeOptions(frmOptions);
}

void TfrmRummageW::ListBox1DblClick()
{
    // The list is about to be replaced or still filling: its commands come back when the run ends.
    if (!isIdle())
        return;
    // Double click, button and menu item all come here. The text and the letter case setting are
    // those now in the inputs, which may differ from those of the last run.
    listCommands->Edit(*viewer, ui->cmbText->currentText(), ui->chkIgnoreCase->isChecked(), search->type());
}

void TfrmRummageW::btnRemoveClick()
{
    if (isIdle())
        listCommands->btnRemoveClick(settings->removeConfirm());
}

void TfrmRummageW::btnDeleteFileClick()
{
    if (!isIdle())
        return;
    // The file list shows the chosen directory as it is, without the files just deleted.
    const std::optional<Trash> trash = DeleteToTrashSetting::read(IniFile(settings->iniFileName()).read())
        ? std::optional<Trash>(Trash::ofUser())
        : std::nullopt;
    // A null trash pointer stands for the setting being off. Setting the same masks again makes
    // the file list reread its directory.
    if (listCommands->btnDeleteFileClick(search->startDirectory(), trash ? &*trash : nullptr))
        location->setFileMasks(selectedMaskText());
}

// Find and the search inputs are off while Delete lets events run between files.
void TfrmRummageW::showDeletingAll(bool deleting)
{
    if (deleting)
        ui->btnStartSearch->setEnabled(false);
    search->setInputsEnabled(!deleting);
    // Find is not simply switched on again: followText, which also runs on each edit of the text,
    // is left to decide.
    if (!deleting)
        search->followText();
}

void TfrmRummageW::UpdateListControls(bool AddNone)
{
    listCommands->UpdateListControls(AddNone);
}

void TfrmRummageW::UpdateEditCommand()
{
    listCommands->UpdateEditCommand();
}

void TfrmRummageW::FileMask1Change()
{
    location->setFileMasks(selectedMaskText());
}

void TfrmRummageW::DirectoryListBox1Change()
{
    ui->grpSearchFrom->setTitle(QStringLiteral("Search from: ") + ui->lblDirInfo->text());
}

std::string TfrmRummageW::selectedMaskText() const
{
    // The item's data is its index in fileTypes, put there by fillFileTypes. With no current item
    // the data is invalid and toInt gives 0, so the first type's masks are used; at() throws if
    // there are no types.
    const int index = ui->FileMask1->currentData().toInt();
    return fileTypes.at(static_cast<std::size_t>(index)).MaskText;
}

void TfrmRummageW::setViewer(ViewerWindow* newViewer)
{
    viewer = newViewer ? newViewer : absentViewer.get();
    hits->followSaves(*viewer);
}

QString TfrmRummageW::GetSearchText() const { return ui->cmbText->currentText(); }
// For display only: the text is lossy where the path is not valid UTF-8, so file access has to use
// the bytes from the search object.
QString TfrmRummageW::GetStartDirectory() const { return pathToText(search->startDirectory()); }
QString TfrmRummageW::GetTotalDirs() const { return ui->lblTotDirs->text(); }
QString TfrmRummageW::GetTotalFiles() const { return ui->lblTotFiles->text(); }
QString TfrmRummageW::GetTotalFound() const { return ui->lblFilesFound->text(); }
bool TfrmRummageW::GetShowHints() const { return hints->isOn(); }
QString TfrmRummageW::GetAppTitle() { return QString::fromUtf8(AppInfo::WindowTitle); }
QString TfrmRummageW::GetVersionNumber() { return QString::fromUtf8(AppInfo::VersionNumber); }
QString TfrmRummageW::GetVersionText() { return QString::fromStdString(AppInfo::versionText()); }
QString TfrmRummageW::GetAuthorLine() { return QString::fromUtf8(AppInfo::AuthorLine); }
