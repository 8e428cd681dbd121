#include "search/TfrmRummageW.h"

#include "widgets/ProgramPicture.h"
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
#include "search/CounterLabel.h"
#include "widgets/DesignedLook.h"
#include "widgets/EventPump.h"
#include "search/MainWindowLook.h"
#include "widgets/PathText.h"
#include "search/ResultListModel.h"
#include "search/SearchLocation.h"
#include "search/TextHistoryCombo.h"
#include "search/ViewerWindow.h"
#include "ui_TfrmRummageW.h"

#include <QCloseEvent>
#include <QLineEdit>

#include <system_error>

namespace {

constexpr int ClientWidth = 578;
constexpr int ClientHeight = 347;

} // namespace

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
    totalDirs = CounterLabel(ui->lblTotDirs);
    totalFiles = CounterLabel(ui->lblTotFiles);
    filesFound = CounterLabel(ui->lblFilesFound);
    ui->cmbText->lineEdit()->setMaxLength(static_cast<int>(TextLimit));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui->centralwidget->setFixedSize(ClientWidth, ClientHeight);
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    setWindowIcon(programIcon());
    ui->Image1->setPixmap(programPicture());
    applyDesignedFonts(*this, *ui);
    const ListCommandSeparators separators = addMenuSeparators(*ui);
    FileSeparator = separators.FileSeparator;
    PrintSeparator = separators.PrintSeparator;

    results = new ResultListModel(this);
    ui->ListBox1->setModel(results);
    hints = new HintSwitch(this);
    pump = std::make_unique<EventPump>([this] { showProgress(); });

    FileIterator1.SetUseFileList(false);
    FileIterator1.SetUseDirList(false);
    FileIterator1.SetCancelSearch(false);
    FileIterator1.SetIterateSubDirs(false);
    FileIterator1.OnFoundFile = [this](const std::string& FileName, const TSearchRec& SR) {
        FileIterator1FoundFile(FileName, SR);
    };
    FileIterator1.OnProcessDir = [this](const std::string& DirName) {
        FileIterator1ProcessDir(DirName);
    };
    FileIterator1.processMessages = [this] { pump->pumpIfDue(); };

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
    StartDir.clear();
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
    placeWindow(stored.SaveWindowPos, stored.Top, stored.Left);
    RemoveConfirm = stored.RemoveConfirm;
    measureGaps();
    QFont windowFont = font();
    windowFont.setFamily(QString::fromStdString(stored.FontName));
    setFont(windowFont);
    ApplyMainFont();

    location->setFileMasks(selectedMaskText());
    scrollListSideways();

    buffers = SearchBuffers::allocate(allocator);
    for (const std::string& message : buffers.failureMessages())
        boxes.showMessage(this, QString::fromStdString(message));
    scanner = std::make_unique<FileScanner>(buffers);
    scanner->KeepGoing = [this] {
        pump->pumpIfDue();
        return !FileIterator1.CancelSearch();
    };
    scanner->OnProblem = [this](ScanProblem problem, const std::string& fileName) {
        reportScanProblem(problem, fileName);
    };
    // A missing buffer keeps Find off for good. Otherwise Find keeps its state: the empty-text
    // rule follows edits of the text, so a restored empty text still lists every file of the
    // chosen type.
    if (!buffers.isComplete()) {
        SearchImpossible = true;
        ui->btnStartSearch->setEnabled(false);
        ui->FileFind->setEnabled(false);
    }
    DirectoryListBox1Change();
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

void TfrmRummageW::placeWindow(bool useStoredPosition, int top, int left)
{
    if (useStoredPosition) {
        move(left, top);
        return;
    }
    centreOnScreen(*this);
}

void TfrmRummageW::measureGaps()
{
    const auto gapAfter = [](const QLabel* first, const QLabel* second) {
        return second->x() - (first->x() + first->width());
    };
    TitleGap = gapAfter(ui->lblAppTitleInfo, ui->lblVersion);
    DirsGap = gapAfter(ui->lblTotDirsHdg, ui->lblTotDirs);
    FilesGap = gapAfter(ui->lblTotFilesHdg, ui->lblTotFiles);
    FoundGap = gapAfter(ui->lblFilesFoundHdg, ui->lblFilesFound);
}

void TfrmRummageW::ApplyMainFont()
{
    const QString family = font().family();
    for (QWidget* control : std::initializer_list<QWidget*>{ui->lblAppTitleInfo, ui->lblCopyright,
             ui->grpSearchFrom, ui->btnStartSearch, ui->grpFindBox, ui->btnEdit, ui->btnRemove,
             ui->btnDeleteFile, ui->btnPrint, ui->ListBox1, ui->lblTotDirsHdg, ui->lblTotDirs,
             ui->lblTotFilesHdg, ui->lblTotFiles, ui->lblFilesFoundHdg, ui->lblFilesFound}) {
        QFont own = control->font();
        own.setFamily(family);
        control->setFont(own);
    }
    const auto placeAfter = [](QLabel* first, QLabel* second, int gap) {
        first->resize(first->sizeHint().width(), first->height());
        second->move(first->x() + first->width() + gap, second->y());
    };
    placeAfter(ui->lblAppTitleInfo, ui->lblVersion, TitleGap);
    ui->lblVersion->resize(ui->lblVersion->sizeHint().width(), ui->lblVersion->height());
    placeAfter(ui->lblTotDirsHdg, ui->lblTotDirs, DirsGap);
    placeAfter(ui->lblTotFilesHdg, ui->lblTotFiles, FilesGap);
    placeAfter(ui->lblFilesFoundHdg, ui->lblFilesFound, FoundGap);
    location->refreshDirectoryLabel();
    scrollListSideways();
}

void TfrmRummageW::scrollListSideways()
{
    // Every row is twice the list's width, so long paths scroll instead of being cut short.
    ui->ListBox1->setTextElideMode(Qt::ElideNone);
    const int rowHeight = ui->ListBox1->fontMetrics().height() + 2;
    ui->ListBox1->setGridSize(QSize(2 * ui->ListBox1->width(), rowHeight));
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
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TfrmRummageW::FormCloseQuery()
{
    const bool mayClose = viewer->QuerySaveChanges();
    if (mayClose && Searching)
        FileIterator1.SetCancelSearch(true);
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
    if (results->count() == 0) {
        if (AddNone)
            results->addPlaceholder();
        ui->ListBox1->setEnabled(false);
        ui->btnEdit->setVisible(false);
    } else {
        ui->ListBox1->setEnabled(true);
        if (!ui->ListBox1->currentIndex().isValid())
            ui->ListBox1->selectionModel()->setCurrentIndex(
                results->index(0), QItemSelectionModel::NoUpdate);
        ui->btnEdit->setVisible(true);
        UpdateEditCommand();
    }
    const bool commandsVisible = ui->btnEdit->isVisibleTo(this);
    for (QWidget* button : {ui->btnRemove, ui->btnDeleteFile, ui->btnPrint})
        button->setVisible(commandsVisible);
    for (QAction* item : {ui->FileOpen, FileSeparator, ui->FileRemove, ui->FileDelete,
             PrintSeparator, ui->FilePrint1})
        item->setVisible(commandsVisible);
}

void TfrmRummageW::UpdateEditCommand()
{
    ui->btnEdit->setEnabled(ui->ListBox1->selectionModel()->selectedRows().size() == 1);
    ui->FileOpen->setEnabled(ui->btnEdit->isEnabled());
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
QString TfrmRummageW::GetStartDirectory() const { return pathToText(StartDir); }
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
        FileIterator1.SetCancelSearch(true);
        ui->btnStartSearch->setEnabled(false);
        return;
    }
    if (viewer->isViewerVisible())
        return;
    ui->btnStartSearch->setEnabled(false);
    ui->FileFind->setEnabled(false);
    UpdateHistory();
    setSearchInputsEnabled(false);
    for (CounterLabel* counter : {&filesFound, &totalFiles, &totalDirs})
        counter->reset();
    const bool hadOwnCursor = testAttribute(Qt::WA_SetCursor);
    const QCursor previousCursor = cursor();
    setCursor(Qt::WaitCursor);
    pump->pumpNow();

    StartDir = textToPath(location->directory());
    CaseSensitive = !ui->chkIgnoreCase->isChecked();
    SearchTypeName = ui->cmbSearchType->currentText();
    scanner->setSearch(cutText(ui->cmbText->currentText().toStdString()), searchType, CaseSensitive);
    std::vector<std::string> masks;
    BuildMaskList(masks);
    results->clear();
    ui->ListBox1->setEnabled(false);
    UpdateListControls(false);
    Searching = true;
    const QString findCaption = ui->btnStartSearch->text();
    ui->btnStartSearch->setText(QStringLiteral("Cancel"));
    ui->btnStartSearch->setEnabled(true);
    SearchSubdirs = ui->chkIncludeSubdirs->isChecked();
    FileIterator1.SetIterateSubDirs(SearchSubdirs);
    FileIterator1.SetCancelSearch(false);

    walkMasks(masks);

    for (CounterLabel* counter : {&totalDirs, &totalFiles, &filesFound})
        counter->show();
    ui->btnStartSearch->setEnabled(false);
    results->mergePending();
    if (results->count() > 0)
        ui->ListBox1->selectionModel()->setCurrentIndex(
            results->index(0), QItemSelectionModel::ClearAndSelect);
    UpdateListControls(true);
    if (hadOwnCursor)
        setCursor(previousCursor);
    else
        unsetCursor();
    pump->pumpNow();
    setSearchInputsEnabled(true);
    Searching = false;
    ui->btnStartSearch->setText(findCaption);
    ui->btnStartSearch->setEnabled(true);
    ui->FileFind->setEnabled(true);
    if (results->count() > 0 && results->entry(0) != ResultListModel::Placeholder)
        ui->ListBox1->setFocus();
    else
        ui->cmbText->setFocus();
}

void TfrmRummageW::walkMasks(const std::vector<std::string>& masks)
{
    try {
        for (const std::string& mask : masks) {
            if (FileIterator1.CancelSearch())
                break;
            FileIterator1.Run(mask, StartDir);
        }
    } catch (const std::system_error& error) {
        // The walk could not start: say why, then return to idle as after a finished run.
        boxes.showError(this, QString::fromLocal8Bit(error.what()));
    }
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

void TfrmRummageW::BuildMaskList(std::vector<std::string>& masks) const
{
    masks = splitMaskText(selectedMaskText());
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
    totalDirs.advance();
}

void TfrmRummageW::FileIterator1FoundFile(const std::string& FileName, const TSearchRec& SR)
{
    totalFiles.advance();
    if (!scanner->containsText(FileName, SR.directoryDescriptor(), SR.nameInDirectory()))
        return;
    filesFound.advance();
    results->addFound(FileName);
}

void TfrmRummageW::showProgress()
{
    for (CounterLabel* counter : {&totalDirs, &totalFiles, &filesFound})
        counter->show();
    // Merging costs the length of the list, so found files join it ten times a second rather
    // than at every pump.
    if (sinceFoundFilesShown.isValid() && sinceFoundFilesShown.elapsed() < FoundFilesIntervalMilliseconds)
        return;
    sinceFoundFilesShown.start();
    // Lay the list out before the pump paints it: a view waiting for its delayed layout would
    // be painted empty.
    if (results->mergePending())
        ui->ListBox1->doItemsLayout();
}

void TfrmRummageW::reportScanProblem(ScanProblem problem, const std::string& fileName)
{
    const QString text = problem == ScanProblem::Open ? QStringLiteral("Unable to open file : ")
                                                      : QStringLiteral("Unable to close file : ");
    boxes.showMessage(this, text + pathToText(fileName));
}
