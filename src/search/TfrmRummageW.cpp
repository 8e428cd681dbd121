#include "search/TfrmRummageW.h"

#include "widgets/HintSwitch.h"
#include "widgets/MessageBoxes.h"
#include "dialogs/TfrmAbout.h"
#include "engine/FileTypes.h"
#include "engine/IniFile.h"
#include "engine/IniWriteError.h"
#include "engine/MainWindowSettings.h"
#include "engine/ListIndex.h"
#include "engine/MaskList.h"
#include "engine/TextLimit.h"
#include "engine/AppInfo.h"
#include "search/MainWindowLook.h"
#include "widgets/PathText.h"
#include "search/ResultListCommands.h"
#include "search/ResultListModel.h"
#include "search/SearchLocation.h"
#include "search/TextHistoryCombo.h"
#include "search/ViewerWindow.h"
#include "search/WindowSearch.h"
#include "ui_TfrmRummageW.h"

#include <QCloseEvent>
#include <QLineEdit>

#include <system_error>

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
    look = std::make_unique<MainWindowLook>(*this, *ui);
    look->applyDesignedLook();
    ui->cmbText->lineEdit()->setMaxLength(static_cast<int>(TextLimit));

    results = new ResultListModel(this);
    ui->ListBox1->setModel(results);
    listCommands = std::make_unique<ResultListCommands>(*this, *ui, *results, addMenuSeparators(*ui));
    hints = new HintSwitch(this);

    FileIterator1.SetUseFileList(false);
    FileIterator1.SetUseDirList(false);
    FileIterator1.SetCancelSearch(false);
    FileIterator1.SetIterateSubDirs(false);
    search = std::make_unique<WindowSearch>(*this, *ui, *results, boxes, FileIterator1, buffers);
    FileIterator1.OnFoundFile = [this](const std::string& FileName, const TSearchRec& SR) {
        FileIterator1FoundFile(FileName, SR);
    };
    FileIterator1.OnProcessDir = [this](const std::string& DirName) {
        FileIterator1ProcessDir(DirName);
    };

    connect(ui->cmbText, &QComboBox::editTextChanged, this, &TfrmRummageW::cmbTextChange);
    connect(ui->cmbSearchType, &QComboBox::currentIndexChanged, this,
        &TfrmRummageW::cmbSearchTypeChange);
    connect(ui->FileMask1, &QComboBox::currentIndexChanged, this, &TfrmRummageW::FileMask1Change);
    connect(ui->btnStartSearch, &QPushButton::clicked, this, &TfrmRummageW::btnStartSearchClick);
    connect(ui->FileFind, &QAction::triggered, this, &TfrmRummageW::btnStartSearchClick);
    connect(ui->FileExit, &QAction::triggered, this, &TfrmRummageW::FileExitClick);
    connect(ui->mnuHints, &QAction::triggered, this, &TfrmRummageW::mnuHintsClick);
    connect(ui->HelpAbout, &QAction::triggered, this, &TfrmRummageW::HelpAboutClick);
    connect(ui->ListBox1, &QAbstractItemView::clicked, this, &TfrmRummageW::ListBox1Click);
    connect(ui->ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TfrmRummageW::UpdateEditCommand);

    pressOnEnter(*this, ui->btnStartSearch);

    FormCreate(allocator);
}

TfrmRummageW::~TfrmRummageW()
{
    FormDestroy();
}

void TfrmRummageW::FormCreate(const BufferAllocator& allocator)
{
    Searching = false;
    SearchSubdirs = false;
    // Our message boxes never carry pictures on their buttons (see MessageBoxes).
    ui->lblAppTitleInfo->setText(GetAppTitle());
    ui->lblVersion->setText(GetVersionText());
    ui->lblCopyright->setText(GetAuthorLine());
    results->clear();
    ui->ListBox1->setEnabled(false);
    UpdateListControls(true);

    const MainWindowSettings stored = MainWindowSettings::read(IniFile(IniFileName));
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
        SearchImpossible = true;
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
    if (!location->selectDirectory(pathToText(storedDirectory)))
        boxes.showError(this, QStringLiteral("Couldn't change to directory: ") + pathToText(storedDirectory));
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
        boxes.showError(this, QString::fromStdString(error.what()));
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
    now.StartDirectory = textToPath(location->directory());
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
}

bool TfrmRummageW::FormCloseQuery()
{
    const bool mayClose = viewer->QuerySaveChanges();
    if (mayClose && Searching)
        search->cancel();
    return mayClose;
}

void TfrmRummageW::FileExitClick()
{
    close();
}

void TfrmRummageW::cmbTextChange()
{
    ui->btnStartSearch->setEnabled(!ui->cmbText->currentText().isEmpty() && !SearchImpossible);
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

void TfrmRummageW::ListBox1Click()
{
    UpdateEditCommand();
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

void TfrmRummageW::btnStartSearchClick()
{
    viewer->closeViewer();
    if (Searching) {
        search->cancel();
        ui->btnStartSearch->setEnabled(false);
        return;
    }
    if (viewer->isViewerVisible())
        return;
    UpdateHistory();
    showSearching();
    try {
        search->run(requestNow());
    } catch (const std::system_error& error) {
        // The walk could not start: say why, then return to idle as after a finished run.
        boxes.showError(this, QString::fromLocal8Bit(error.what()));
    }
    showIdle();
}

SearchRequest TfrmRummageW::requestNow()
{
    CaseSensitive = !ui->chkIgnoreCase->isChecked();
    SearchTypeName = ui->cmbSearchType->currentText();
    SearchSubdirs = ui->chkIncludeSubdirs->isChecked();
    SearchRequest request;
    request.text = cutText(ui->cmbText->currentText().toStdString());
    request.type = searchType;
    request.letterCase = CaseSensitive ? LetterCase::AsStored : LetterCase::Folded;
    request.startDirectory = textToPath(location->directory());
    request.masks = BuildMaskList();
    request.searchSubdirs = SearchSubdirs;
    return request;
}

// Inputs off, counters at zero, the wait cursor, an empty list and Find turned into Cancel.
void TfrmRummageW::showSearching()
{
    ui->btnStartSearch->setEnabled(false);
    ui->FileFind->setEnabled(false);
    setSearchInputsEnabled(false);
    search->resetCounters();
    hadOwnCursor = testAttribute(Qt::WA_SetCursor);
    previousCursor = cursor();
    setCursor(Qt::WaitCursor);
    search->letEventsRun();
    results->clear();
    ui->ListBox1->setEnabled(false);
    UpdateListControls(false);
    Searching = true;
    findCaption = ui->btnStartSearch->text();
    ui->btnStartSearch->setText(QStringLiteral("Cancel"));
    ui->btnStartSearch->setEnabled(true);
}

// The list complete with its first file selected, inputs back on, Find back, the focus on the
// list when it holds found files.
void TfrmRummageW::showIdle()
{
    ui->btnStartSearch->setEnabled(false);
    results->mergePending();
    listCommands->selectFirst();
    UpdateListControls(true);
    if (hadOwnCursor)
        setCursor(previousCursor);
    else
        unsetCursor();
    search->letEventsRun();
    setSearchInputsEnabled(true);
    Searching = false;
    ui->btnStartSearch->setText(findCaption);
    ui->btnStartSearch->setEnabled(true);
    ui->FileFind->setEnabled(true);
    if (listCommands->hasFoundFiles())
        ui->ListBox1->setFocus();
    else
        ui->cmbText->setFocus();
}

void TfrmRummageW::setSearchInputsEnabled(bool enabled)
{
    for (QWidget* input : std::initializer_list<QWidget*>{ui->DriveComboBox1,
             ui->DirectoryListBox1, ui->FileListBox1, ui->cmbText, ui->cmbSearchType,
             ui->chkIgnoreCase, ui->chkIncludeSubdirs, ui->FileMask1})
        input->setEnabled(enabled);
    if (!enabled)
        ui->FileFind->setEnabled(ui->btnStartSearch->isEnabled());
    ui->H1->menuAction()->setEnabled(enabled);
    ui->Options1->menuAction()->setEnabled(enabled);
}

void TfrmRummageW::UpdateHistory()
{
    const QString text = ui->cmbText->currentText();
    // An empty entry would end the history when it is next loaded, dropping all after it.
    if (!text.isEmpty())
        history.add(text, HistorySize);
}

std::vector<std::string> TfrmRummageW::BuildMaskList() const
{
    return splitMaskText(selectedMaskText());
}

void TfrmRummageW::cmbSearchTypeChange()
{
    SetSearchTypeFlags();
}

void TfrmRummageW::SetSearchTypeFlags()
{
    searchType = searchTypeFromIndex(ui->cmbSearchType->currentIndex());
}

void TfrmRummageW::FileIterator1ProcessDir(const std::string&)
{
    search->searchRun().processDir();
}

void TfrmRummageW::FileIterator1FoundFile(const std::string& FileName, const TSearchRec&)
{
    search->searchRun().foundFile(FileName);
}
