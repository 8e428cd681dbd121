#include "search/TfrmRummageW.h"

#include "dialogs/TfrmAbout.h"
#include "dialogs/TfrmOptions.h"
#include "engine/AppInfo.h"
#include "engine/DeleteToTrashSetting.h"
#include "engine/FileTypes.h"
#include "engine/IniFile.h"
#include "engine/IniWriteError.h"
#include "engine/ListIndex.h"
#include "engine/MainWindowSettings.h"
#include "engine/TextLimit.h"
#include "engine/Trash.h"
#include "print/PrintDialogSource.h"
#include "print/PrintTarget.h"
#include "run/ThreadCount.h"
#include "search/MainWindowHits.h"
#include "search/MainWindowLook.h"
#include "search/ResultListCommands.h"
#include "search/ResultListModel.h"
#include "search/SearchLocation.h"
#include "search/SearchOptionsCommands.h"
#include "search/TextHistoryCombo.h"
#include "search/ViewerWindow.h"
#include "search/WindowKeys.h"
#include "search/WindowSearch.h"
#include "ui_TfrmRummageW.h"
#include "widgets/HintSwitch.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PathText.h"

#include <QCloseEvent>
#include <QLineEdit>

#include <algorithm>
#include <optional>

TfrmRummageW::TfrmRummageW(std::string iniFileName, MessageBoxes& messageBoxes, QWidget* parent,
    const BufferAllocator& allocator)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmRummageW>())
    , boxes(messageBoxes)
    , IniFileName(std::move(iniFileName))
    , absentViewer(std::make_unique<AbsentViewer>())
    , viewer(absentViewer.get())
{
    ui->setupUi(this);
    history = TextHistoryCombo(ui->cmbText);
    look = std::make_unique<MainWindowLook>(*this, lookControls());
    look->applyDesignedLook();
    ui->cmbText->lineEdit()->setMaxLength(static_cast<int>(TextLimit));

    results = new ResultListModel(this);
    ui->ListBox1->setModel(results);
    listCommands = std::make_unique<ResultListCommands>(*this, listCommandControls(), *results, boxes);
    listCommands->whileDeletingAll = [this](bool deleting) { showDeletingAll(deleting); };
    resultListMenu = new ResultListMenu(*this, resultListMenuControls(), *results, boxes, [this] { return isIdle(); });
    resultListMenu->setShowHits([this] { showHits(); });
    hints = new HintSwitch(this);
    searchOptions = new SearchOptionsCommands(*this, {ui->Options1, ui->lblTotFilesHdg, ui->lblTotFiles}, IniFileName,
        boxes, [this] { return isIdle(); }, [this] { return GetShowHints(); });

    search = std::make_unique<WindowSearch>(*this, ui->lblTotDirs, ui->lblTotFiles, ui->lblFilesFound,
        ui->ListBox1, *results, boxes, buffers);

    connect(ui->cmbText, &QComboBox::editTextChanged, this, &TfrmRummageW::cmbTextChange);
    connect(ui->cmbSearchType, &QComboBox::currentIndexChanged, this,
        &TfrmRummageW::cmbSearchTypeChange);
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
    connect(ui->ListBox1, &QAbstractItemView::clicked, this, &TfrmRummageW::ListBox1Click);
    connect(ui->ListBox1, &QAbstractItemView::doubleClicked, this, &TfrmRummageW::ListBox1DblClick);
    connect(ui->btnEdit, &QPushButton::clicked, this, &TfrmRummageW::ListBox1DblClick);
    connect(ui->FileOpen, &QAction::triggered, this, &TfrmRummageW::ListBox1DblClick);
    connect(ui->ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TfrmRummageW::UpdateEditCommand);

    hits = new MainWindowHits(*this, *ui->F1, *ui->FileOpen, *ui->ListBox1, *results, IniFileName,
        [this]() -> ViewerWindow& { return *viewer; });

    new WindowKeys(*this, ui->btnStartSearch, ui->grpTextToFind, ui->cmbText, menuBar(), ui->F1);

    FormCreate(allocator);
}

void TfrmRummageW::showHits()
{
    hits->show();
}

TfrmRummageW::~TfrmRummageW()
{
    FormDestroy();
}

void TfrmRummageW::FormCreate(const BufferAllocator& allocator)
{
    state = SearchState::Idle;
    SearchSubdirs = false;
    // Our message boxes never carry pictures on their buttons (see MessageBoxes).
    ui->lblAppTitleInfo->setText(GetAppTitle());
    ui->lblVersion->setText(GetVersionText());
    ui->lblCopyright->setText(GetAuthorLine());
    results->clear();
    ui->ListBox1->setEnabled(false);
    UpdateListControls(true);

    const MainWindowSettings stored = MainWindowSettings::read(IniFile(IniFileName).read());
    fillFileTypes(stored.FileMaskIndex);
    ui->cmbText->setEditText(QString::fromStdString(stored.SearchText));
    HistorySize = stored.HistorySize;
    history.load(stored.History);
    ui->chkIgnoreCase->setChecked(stored.IgnoreCase);
    ui->chkIncludeSubdirs->setChecked(stored.SearchSubdirs);
    hints->setOn(stored.ShowHints);
    ui->mnuHints->setChecked(hints->isOn());

    location = new SearchLocation(ui->DriveComboBox1, ui->DirectoryListBox1, ui->lblDirInfo,
        ui->FileListBox1, [this] { DirectoryListBox1Change(); });
    restoreStartLocation(stored.StartDirectory);

    ui->cmbSearchType->setCurrentIndex(restoreListIndex(stored.SearchType, ui->cmbSearchType->count()));
    SetSearchTypeFlags();
    look->placeWindow(stored.SaveWindowPos, stored.Top, stored.Left);
    RemoveConfirm = stored.RemoveConfirm;
    searchThreads = threadsFor(static_cast<unsigned>(std::max(stored.SearchThreads, 0)));
    QFont windowFont = font();
    windowFont.setFamily(QString::fromStdString(stored.FontName));
    setFont(windowFont);
    ApplyMainFont();

    location->setFileMasks(selectedMaskText());
    look->scrollListSideways();
    obtainBuffers(allocator);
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

void TfrmRummageW::fillFileTypes(int storedIndex)
{
    const auto& table = builtInFileTypes();
    fileTypes.assign(table.begin(), table.end());
    const QSignalBlocker blocker(ui->FileMask1);
    for (std::size_t i = 0; i < fileTypes.size(); ++i)
        ui->FileMask1->addItem(QString::fromStdString(fileTypes[i].Description), static_cast<int>(i));
    ui->FileMask1->setCurrentIndex(restoreListIndex(storedIndex, ui->FileMask1->count()));
}

void TfrmRummageW::restoreStartLocation(const std::string& storedDirectory)
{
    if (storedDirectory.empty())
        return;
    if (!location->selectDirectory(storedDirectory))
        boxes.showError(this, QStringLiteral("Couldn't change to directory: ") + pathToText(storedDirectory));
}

void TfrmRummageW::showStartDirectory(const std::string& directory)
{
    if (isIdle())
        restoreStartLocation(directory);
}

void TfrmRummageW::ApplyMainFont()
{
    look->ApplyMainFont();
    location->refreshDirectoryLabel();
}

void TfrmRummageW::FormDestroy()
{
    try {
        IniFile ini(IniFileName);
        settingsNow().write(ini);
    } catch (const IniWriteError& error) {
        boxes.showError(this, QString::fromStdString(error.userMessage()));
    }
}

MainWindowSettings TfrmRummageW::settingsNow() const
{
    MainWindowSettings now;
    now.FileMaskIndex = ui->FileMask1->currentIndex();
    now.SearchText = ui->cmbText->currentText().toStdString();
    now.IgnoreCase = ui->chkIgnoreCase->isChecked();
    now.SearchSubdirs = ui->chkIncludeSubdirs->isChecked();
    now.HistorySize = HistorySize;
    now.History = history.entries();
    now.ShowHints = hints->isOn();
    now.StartDirectory = location->directoryPath();
    now.SearchType = ui->cmbSearchType->currentIndex();
    now.Top = pos().y();
    now.Left = pos().x();
    return now;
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
    event->setAccepted(FormCloseQuery());
    if (event->isAccepted())
        emit closed();
}

bool TfrmRummageW::FormCloseQuery()
{
    const bool mayClose = viewer->QuerySaveChanges();
    if (mayClose) {
        stopSearch();
        listCommands->stopDeleting();
    }
    return mayClose;
}

void TfrmRummageW::FileExitClick()
{
    close();
}

void TfrmRummageW::cmbTextChange()
{
    // The history update of a starting run changes the text's list; Find stays off all the same.
    if (!maySearch())
        return;
    ui->btnStartSearch->setEnabled(!ui->cmbText->currentText().isEmpty());
    ui->FileFind->setEnabled(ui->btnStartSearch->isEnabled());
}

void TfrmRummageW::mnuHintsClick()
{
    hints->setOn(!hints->isOn());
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
    if (!printTarget) {
        applicationPrinter = std::make_unique<PrintTarget>();
        printTarget = applicationPrinter.get();
    }
    listCommands->FilePrint1Click(printSource(), *printTarget);
}

PrintDialogSource TfrmRummageW::printSource() const
{
    PrintDialogSource source;
    source.IniFileName = IniFileName;
    source.ShowHints = GetShowHints();
    source.Search.IgnoreCase = GetIgnoreCase();
    source.Search.SearchType = GetSearchTypeName().toStdString();
    source.Search.SearchText = SearchedText;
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
    TfrmOptions frmOptions(IniFileName, GetShowHints(), boxes, this);
    frmOptions.exec();
    if (!frmOptions.OKPressed())
        return;
    RemoveConfirm = frmOptions.RemoveConfirm();
    // Letter case counts: "arial" is another name than "Arial".
    if (font().family() != frmOptions.FontName()) {
        QFont windowFont = font();
        windowFont.setFamily(frmOptions.FontName());
        setFont(windowFont);
        ApplyMainFont();
    }
    HistorySize = frmOptions.HistoryListSize();
    history.cutTo(HistorySize);
}

void TfrmRummageW::ListBox1Click()
{
    UpdateEditCommand();
}

void TfrmRummageW::ListBox1DblClick()
{
    // The list is about to be replaced or still filling: its commands come back when the run ends.
    if (!isIdle())
        return;
    listCommands->Edit(*viewer, ui->cmbText->currentText(), ui->chkIgnoreCase->isChecked(), searchType);
}

void TfrmRummageW::btnRemoveClick()
{
    if (isIdle())
        listCommands->btnRemoveClick(RemoveConfirm);
}

void TfrmRummageW::btnDeleteFileClick()
{
    if (!isIdle())
        return;
    // The file list shows the chosen directory as it is, without the files just deleted.
    const std::optional<Trash> trash = DeleteToTrashSetting::read(IniFile(IniFileName).read())
        ? std::optional<Trash>(Trash::ofUser())
        : std::nullopt;
    if (listCommands->btnDeleteFileClick(search->startDirectory(), trash ? &*trash : nullptr))
        location->setFileMasks(selectedMaskText());
}

// Find and the search inputs are off while Delete lets events run between files.
void TfrmRummageW::showDeletingAll(bool deleting)
{
    if (deleting)
        ui->btnStartSearch->setEnabled(false);
    setSearchInputsEnabled(!deleting);
    if (!deleting)
        cmbTextChange();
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
    const int index = ui->FileMask1->currentData().toInt();
    return fileTypes.at(static_cast<std::size_t>(index)).MaskText;
}

void TfrmRummageW::setViewer(ViewerWindow* newViewer)
{
    viewer = newViewer ? newViewer : absentViewer.get();
}

QString TfrmRummageW::GetSearchText() const { return ui->cmbText->currentText(); }
QString TfrmRummageW::GetStartDirectory() const { return pathToText(search->startDirectory()); }
QString TfrmRummageW::GetTotalDirs() const { return ui->lblTotDirs->text(); }
QString TfrmRummageW::GetTotalFiles() const { return ui->lblTotFiles->text(); }
QString TfrmRummageW::GetTotalFound() const { return ui->lblFilesFound->text(); }
bool TfrmRummageW::GetShowHints() const { return hints->isOn(); }
QString TfrmRummageW::GetAppTitle() { return QString::fromUtf8(AppInfo::WindowTitle); }
QString TfrmRummageW::GetVersionNumber() { return QString::fromUtf8(AppInfo::VersionNumber); }
QString TfrmRummageW::GetVersionText() { return QString::fromStdString(AppInfo::versionText()); }
QString TfrmRummageW::GetAuthorLine() { return QString::fromUtf8(AppInfo::AuthorLine); }
