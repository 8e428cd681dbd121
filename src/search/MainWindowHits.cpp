/*
 * Connects the result list to the hits window: list and selection changes start a zero-length
 * timer, whose timeout passes the current paths on through follow(). The window is made on the
 * first show() and kept from then on, so code that touches it earlier checks for null. The last
 * search request is stored here, which lets a window made after the search still get its rule.
 */
#include "search/MainWindowHits.h"

#include "hits/HitsWindow.h"
#include "search/ContainingFolder.h"
#include "search/ResultListModel.h"
#include "search/ViewerWindow.h"

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QTimer>

#include <algorithm>

MainWindowHits::MainWindowHits(QWidget& mainWindow, QMenu& fileMenu, QAction& after, QListView& list,
    ResultListModel& results, std::string iniFileName, std::function<ViewerWindow&()> viewer)
    : QObject(&mainWindow)
    , mainWindow(mainWindow)
    , list(list)
    , results(results)
    , iniFile(std::move(iniFileName))
    , viewer(std::move(viewer))
    , hitsAction(new QAction(QStringLiteral("&Hits..."), &mainWindow))
    , followTimer(new QTimer(this))
{
    hitsAction->setObjectName(QStringLiteral("FileHits"));
    hitsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    const QList<QAction*> actions = fileMenu.actions();
    const qsizetype at = actions.indexOf(&after);
    // The action goes right behind `after`: with that at 2 of 5 actions, it is inserted before the
    // one at 3. When `after` is last or not in the menu, the null pointer makes insertAction
    // append.
    fileMenu.insertAction(at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr, hitsAction);
    connect(hitsAction, &QAction::triggered, this, &MainWindowHits::show);
    // Shown beside found files only, as Edit is.
    hitsAction->setVisible(after.isVisible());
    connect(&after, &QAction::visibleChanged, hitsAction, [this, &after] { hitsAction->setVisible(after.isVisible()); });

    // The list changes in bursts while a search runs: one update per burst.
    followTimer->setSingleShot(true);
    // Zero lets the timeout come once control is back in the event loop; each start() before then
    // only restarts the timer, so a burst ends in one follow().
    followTimer->setInterval(0);
    connect(followTimer, &QTimer::timeout, this, &MainWindowHits::follow);
    const auto changed = [this] {
        // Changes are dropped while the window is hidden; show() makes up for them by calling
        // follow() itself.
        if (hits != nullptr && hits->isVisible())
            followTimer->start();
    };
    connect(&results, &QAbstractItemModel::modelReset, this, changed);
    connect(&results, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&results, &QAbstractItemModel::rowsRemoved, this, changed);
    // This is tied to the selection model the list has now, so the list needs its model before
    // this constructor runs, and a later setModel() would leave the connection behind.
    connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, this, changed);
}

MainWindowHits::~MainWindowHits() = default;

void MainWindowHits::searchStarts(const SearchRequest& request)
{
    lastRun = request;
    if (hits != nullptr)
        hits->setSearch(lastRun);
}

void MainWindowHits::show()
{
    if (hits == nullptr) {
        hits = new HitsWindow(iniFile, &mainWindow);
        hits->setSearch(lastRun);
        // The text and case are read from lastRun at the moment a hit is opened, so a window made
        // once still passes on the latest search.
        connect(hits, &HitsWindow::openHit, this, [this](const std::string& path, int line, int column, int length) {
            viewer().openListedFileAt(path, QString::fromStdString(lastRun.text),
                lastRun.letterCase == LetterCase::Folded, line, column, length);
        });
        connect(hits, &HitsWindow::folderRequested, this, [](const std::vector<std::string>& paths) {
            if (!paths.empty())
                ContainingFolder::show(paths);
        });
        connect(hits, &HitsWindow::listRequested, this, &MainWindowHits::showInList);
    }
    hits->show();
    hits->raise();
    hits->activateWindow();
    follow();
}

void MainWindowHits::followSaves(ViewerWindow& savingViewer)
{
    savingViewer.whenSaved(*this, [this](const std::string& path) {
        if (hits != nullptr)
            hits->findAgain(path);
    });
}

std::vector<std::string> MainWindowHits::shownPaths() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : list.selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // selectedIndexes() promises no row order; sorting makes rows picked as 7, then 2 come out in
    // list order.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> paths;
    const auto add = [&](int row) {
        if (row < results.count() && results.entry(row) != ResultListModel::Placeholder)
            paths.push_back(results.entry(row));
    };
    // The test is on rows, not paths: a selection of the placeholder alone yields no paths rather
    // than the whole list.
    if (rows.empty()) {
        for (int row = 0; row < results.count(); ++row)
            add(row);
    } else {
        for (const int row : rows)
            add(row);
    }
    return paths;
}

void MainWindowHits::showInList(const std::string& path)
{
    for (int row = 0; row < results.count(); ++row) {
        if (results.entry(row) == path) {
            const QModelIndex index = results.index(row, 0);
            // Replacing the selection emits selectionChanged, which narrows a visible hits window
            // to this file. A path no longer listed leaves the selection alone, and the main
            // window still comes forward.
            list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            list.scrollTo(index);
            break;
        }
    }
    // Coming forward gives the text box the focus, as every activation of the window does.
    mainWindow.raise();
    mainWindow.activateWindow();
}

void MainWindowHits::follow()
{
    if (hits != nullptr)
        hits->showFiles(shownPaths());
}
