// The main window's search run: Find and Cancel, the history update, the searching and idle
// states, the search type, and the walk's two events handed on to the run.
#include "search/TfrmRummageW.h"

#include "engine/MaskList.h"
#include "engine/RegexMatcher.h"
#include "engine/TextLimit.h"
#include "search/MainWindowHits.h"
#include "search/ResultListCommands.h"
#include "search/ResultListModel.h"
#include "search/SearchLocation.h"
#include "search/SearchOptionsCommands.h"
#include "search/ViewerWindow.h"
#include "search/WindowSearch.h"
#include "ui_TfrmRummageW.h"
#include "widgets/ErrorText.h"

#include <exception>

void TfrmRummageW::btnStartSearchClick()
{
    viewer->closeViewer();
    if (isSearching()) {
        stopSearch();
        ui->btnStartSearch->setEnabled(false);
        return;
    }
    if (!maySearch() || viewer->isViewerVisible() || !isPatternValid())
        return;
    state = SearchState::Starting;
    showSearching();
    // A close while the window was set up asked for the stop before the run began: the run's
    // threads would otherwise walk a little before they first ask.
    if (state == SearchState::Stopping) {
        showIdle();
        return;
    }
    try {
        const SearchRequest request = requestNow();
        hits->searchStarts(request);
        search->run(request);
        searchOptions->showAccount(request.options, search->searchRun().excluded());
    } catch (const std::exception& error) {
        // The walk could not start, or a thread of the run failed (memory ran out, say): say
        // why, then return to idle as after a finished run, with what was found still listed.
        boxes.showError(this, errorText(error));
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
    SearchedText = request.text;
    request.type = searchType;
    request.letterCase = CaseSensitive ? LetterCase::AsStored : LetterCase::Folded;
    request.startDirectory = location->directoryPath();
    request.masks = BuildMaskList();
    request.searchSubdirs = SearchSubdirs;
    request.threads = searchThreads;
    request.options = searchOptions->forSearch();
    return request;
}

// A regular expression that does not compile is never searched: the window stays as it is.
bool TfrmRummageW::isPatternValid()
{
    if (searchType != SearchType::RegularExpression)
        return true;
    const RegexMatcher pattern(cutText(ui->cmbText->currentText().toStdString()), LetterCase::AsStored);
    if (pattern.isValid())
        return true;
    boxes.showError(this, QStringLiteral("Invalid regular expression: ") + QString::fromStdString(pattern.error()));
    return false;
}

// Inputs off, counters at zero, the wait cursor, an empty list and Find turned into Cancel.
void TfrmRummageW::showSearching()
{
    ui->btnStartSearch->setEnabled(false);
    ui->FileFind->setEnabled(false);
    UpdateHistory();
    setSearchInputsEnabled(false);
    search->prepare();
    hadOwnCursor = testAttribute(Qt::WA_SetCursor);
    previousCursor = cursor();
    setCursor(Qt::WaitCursor);
    search->letEventsRun();
    results->clear();
    ui->ListBox1->setEnabled(false);
    UpdateListControls(false);
    // A close while the window was set up has already asked the run to stop.
    if (state == SearchState::Starting)
        state = SearchState::Searching;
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
    state = SearchState::Idle;
    ui->btnStartSearch->setText(findCaption);
    ui->btnStartSearch->setEnabled(true);
    ui->FileFind->setEnabled(true);
    if (listCommands->hasFoundFiles())
        ui->ListBox1->setFocus();
    else
        ui->cmbText->setFocus();
}

// The one guard of the handlers: a search starts, and the list's commands, Print and the options
// run, only from an idle window, and not while Delete goes through the list after All. A click
// delivered while a run sets itself up so starts no second run and touches no file of the list
// the run is about to replace.
bool TfrmRummageW::isIdle() const
{
    return state == SearchState::Idle && !listCommands->isDeleting();
}

// A missing buffer keeps Find off for good. Until the buffers are obtained at start-up, the
// text restored meanwhile leaves Find as the form has it.
bool TfrmRummageW::maySearch() const
{
    return isIdle() && buffers.isComplete();
}

// From a handler run while the run starts, goes or is already stopping: the run ends at its
// next question, or at its first when it has not begun.
void TfrmRummageW::stopSearch()
{
    if (state == SearchState::Idle)
        return;
    state = SearchState::Stopping;
    search->cancel();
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

// The walk's two events: the run's walker reports to the run itself, on one thread or on many;
// these only forward to it.
void TfrmRummageW::FileIterator1ProcessDir(const std::string&)
{
    search->searchRun().processDir();
}

void TfrmRummageW::FileIterator1FoundFile(const std::string& FileName, const TSearchRec& SR)
{
    search->searchRun().foundFile(FileName, SR);
}
