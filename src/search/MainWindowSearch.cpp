#include "search/MainWindowSearch.h"

#include "base/TextLimit.h"
#include "match/RegexMatcher.h"
#include "scan/SearchBuffers.h"
#include "search/MainWindowHits.h"
#include "search/ResultListCommands.h"
#include "search/ResultListMenu.h"
#include "search/ResultListModel.h"
#include "search/SearchOptionsCommands.h"
#include "search/ViewerWindow.h"
#include "widgets/ErrorText.h"
#include "widgets/MessageBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPushButton>

#include <exception>

MainWindowSearch::MainWindowSearch(Controls controls, Window window)
    : controls(std::move(controls))
    , window(std::move(window))
    , run(this->window.widget, this->controls.lblTotDirs, this->controls.lblTotFiles, this->controls.lblFilesFound,
          this->controls.ListBox1, this->window.results, this->window.boxes, this->window.buffers)
{
}

void MainWindowSearch::startOrCancel()
{
    ViewerWindow& viewer = window.viewer();
    viewer.closeViewer();
    if (isSearching()) {
        stop();
        controls.btnStartSearch->setEnabled(false);
        return;
    }
    if (!maySearch() || viewer.isViewerVisible() || !isPatternValid())
        return;
    state = State::Starting;
    showSearching();
    // A close while the window was set up asked for the stop before the run began: the run's
    // threads would otherwise walk a little before they first ask.
    if (state == State::Stopping) {
        showIdle();
        window.ended();
        return;
    }
    try {
        const SearchRequest request = requestNow();
        window.hits.searchStarts(request);
        window.listMenu.searchStarts(request.startDirectory);
        run.run(request);
        window.searchOptions.showAccount(request.options, run.searchRun().excluded());
    } catch (const std::exception& error) {
        // The walk could not start, or a thread of the run failed (memory ran out, say): say
        // why, then return to idle as after a finished run, with what was found still listed.
        window.boxes.showError(&window.widget, errorText(error));
    }
    showIdle();
    window.ended();
}

SearchRequest MainWindowSearch::requestNow()
{
    caseSensitive = !controls.chkIgnoreCase->isChecked();
    searchTypeName = controls.cmbSearchType->currentText();
    searchSubdirs = controls.chkIncludeSubdirs->isChecked();
    SearchRequest request;
    request.text = cutText(controls.cmbText->currentText().toStdString());
    lastText = request.text;
    request.type = searchType;
    request.letterCase = caseSensitive ? LetterCase::AsStored : LetterCase::Folded;
    request.startDirectory = window.startDirectory();
    request.masks = window.masks();
    request.searchSubdirs = searchSubdirs;
    request.threads = window.threads();
    request.options = window.searchOptions.forSearch();
    return request;
}

// A regular expression that does not compile is never searched: the window stays as it is.
bool MainWindowSearch::isPatternValid()
{
    if (searchType != SearchType::RegularExpression)
        return true;
    const RegexMatcher pattern(cutText(controls.cmbText->currentText().toStdString()), LetterCase::AsStored);
    if (pattern.isValid())
        return true;
    window.boxes.showError(&window.widget,
        QStringLiteral("Invalid regular expression: ") + QString::fromStdString(pattern.error()));
    return false;
}

// Inputs off, counters at zero, the wait cursor, an empty list and Find turned into Cancel.
void MainWindowSearch::showSearching()
{
    controls.btnStartSearch->setEnabled(false);
    controls.FileFind->setEnabled(false);
    const QString text = controls.cmbText->currentText();
    // An empty entry would end the history when it is next loaded, dropping all after it.
    if (!text.isEmpty())
        window.remember(text);
    setInputsEnabled(false);
    run.prepare();
    hadOwnCursor = window.widget.testAttribute(Qt::WA_SetCursor);
    previousCursor = window.widget.cursor();
    window.widget.setCursor(Qt::WaitCursor);
    run.letEventsRun();
    window.results.clear();
    controls.ListBox1->setEnabled(false);
    window.listCommands.UpdateListControls(false);
    // A close while the window was set up has already asked the run to stop.
    if (state == State::Starting)
        state = State::Searching;
    findCaption = controls.btnStartSearch->text();
    controls.btnStartSearch->setText(QStringLiteral("Cancel"));
    controls.btnStartSearch->setEnabled(true);
}

// The list complete with its first file selected, inputs back on, Find back, the focus on the
// list when it holds found files.
void MainWindowSearch::showIdle()
{
    controls.btnStartSearch->setEnabled(false);
    window.results.mergePending();
    window.listCommands.selectFirst();
    window.listCommands.UpdateListControls(true);
    if (hadOwnCursor)
        window.widget.setCursor(previousCursor);
    else
        window.widget.unsetCursor();
    run.letEventsRun();
    setInputsEnabled(true);
    state = State::Idle;
    controls.btnStartSearch->setText(findCaption);
    controls.btnStartSearch->setEnabled(true);
    controls.FileFind->setEnabled(true);
    if (window.listCommands.hasFoundFiles())
        controls.ListBox1->setFocus();
    else
        controls.cmbText->setFocus();
}

// The one guard of the handlers: a search starts, and the list's commands, Print and the options
// run, only from an idle window, and not while Delete goes through the list after All. A click
// delivered while a run sets itself up so starts no second run and touches no file of the list
// the run is about to replace.
bool MainWindowSearch::isIdle() const
{
    return state == State::Idle && !window.listCommands.isDeleting();
}

// A missing buffer keeps Find off for good. Until the buffers are obtained at start-up, the
// text restored meanwhile leaves Find as the form has it.
bool MainWindowSearch::maySearch() const
{
    return isIdle() && window.buffers.isComplete();
}

void MainWindowSearch::stop()
{
    if (state == State::Idle)
        return;
    state = State::Stopping;
    run.cancel();
}

void MainWindowSearch::followText()
{
    // The history update of a starting run changes the text's list; Find stays off all the same.
    if (!maySearch())
        return;
    controls.btnStartSearch->setEnabled(!controls.cmbText->currentText().isEmpty());
    controls.FileFind->setEnabled(controls.btnStartSearch->isEnabled());
}

void MainWindowSearch::takeSearchType()
{
    searchType = searchTypeFromIndex(controls.cmbSearchType->currentIndex());
}

void MainWindowSearch::setInputsEnabled(bool enabled)
{
    for (QWidget* input : controls.inputs)
        input->setEnabled(enabled);
    if (!enabled)
        controls.FileFind->setEnabled(controls.btnStartSearch->isEnabled());
    for (QAction* menu : controls.menuActions)
        menu->setEnabled(enabled);
}
