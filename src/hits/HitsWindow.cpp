/*
 * Takes a set of paths and fills a list with their hits as a background search finds them. The set
 * asked for is kept in wanted and the paths not yet handed to the search in pending; startPending
 * passes pending to the search, whose batches return through addParts into the model. When a run
 * finishes, paths that gathered meanwhile start the next one. Parts name files by index into the
 * current run's paths, so restart and setSearch cancel the run before they clear the model. The
 * settings are read on construction and written when the window closes, or when it is destroyed
 * while visible.
 */
#include "hits/HitsWindow.h"

#include "hits/HitText.h"
#include "hits/HitsDelegate.h"
#include "hits/HitsModel.h"
#include "hits/HitsSearch.h"
#include "hits/HitsView.h"
#include "settings/IniBatch.h"
#include "settings/IniFile.h"
#include "settings/IniWriteError.h"
#include "widgets/PathText.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

HitsWindow::HitsWindow(std::string iniFileName, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , iniFile(std::move(iniFileName))
    , rows(new HitsModel(this))
    , search(new HitsSearch(this))
    , list(new HitsView(this))
    , context(new QSpinBox(this))
    , status(new QLabel(this))
    , rowMenu(new QMenu(this))
    , openAction(new QAction(QStringLiteral("&Open"), this))
{
    setWindowTitle(QStringLiteral("Hits"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* contextLabel = new QLabel(QStringLiteral("&Context lines:"), this);
    contextLabel->setBuddy(context);
    context->setRange(0, 99);
    top->addWidget(contextLabel);
    top->addWidget(context);
    top->addStretch();
    status->setObjectName(QStringLiteral("hitsStatus"));
    top->addWidget(status);
    layout->addLayout(top);
    layout->addWidget(list);
    list->setModel(rows);
    list->setItemDelegate(new HitsDelegate(list));

    const IniContents stored = IniFile(iniFile).read();
    // Set before valueChanged is connected below, so loading the stored count does not call
    // restart.
    context->setValue(std::clamp(stored.read(HitsWindowSection::Context), 0, 99));
    // A stored size below the minimum is raised to it: a width of 50 opens as 200.
    resize(std::max(stored.read(HitsWindowSection::Width), 200), std::max(stored.read(HitsWindowSection::Height), 120));
    moveWithinReach(*this, QPoint(stored.read(HitsWindowSection::Left), stored.read(HitsWindowSection::Top)));

    connect(search, &HitsSearch::partsReady, this, &HitsWindow::addParts);
    // Keeps the message without showing it: finished follows and calls showStatus, by which time
    // startPending has cleared the message if it began another run.
    connect(search, &HitsSearch::failed, this, [this](const QString& message) { failure = message; });
    connect(search, &HitsSearch::finished, this, [this] {
        // Comes before showStatus so that the status line already says "searching" when pending
        // files start a new run.
        startPending();
        showStatus();
    });
    connect(context, &QSpinBox::valueChanged, this, [this] { restart(); });
    connect(list, &HitsView::openRequested, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(list, &HitsView::copyRequested, this, &HitsWindow::copySelection);
    makeMenu();
    showStatus();
}

// The window may end open, with the main window: its place is kept then too.
HitsWindow::~HitsWindow()
{
    // The search object is a child that the QWidget base deletes after this class's own members
    // are gone, so its threads are stopped while those members still exist.
    search->cancel();
    // A window that was closed is hidden by now, and closeEvent has written its settings.
    if (isVisible())
        writeSettings();
}

void HitsWindow::setSearch(const SearchRequest& newRequest)
{
    search->cancel();
    request = newRequest;
    // With wanted empty, the next showFiles counts each path as added and takes the path that does
    // not restart.
    wanted.clear();
    pending.clear();
    rows->clear();
    showStatus();
}

bool HitsWindow::isSearching() const
{
    return search->isRunning();
}

void HitsWindow::showFiles(const std::vector<std::string>& paths)
{
    const std::unordered_set<std::string> now(paths.begin(), paths.end());
    // True when nothing shown has gone. With a and b wanted, a list of a, c, b adds c alone, while
    // a list of just a restarts because b is missing. An empty wanted passes as well.
    const bool onlyAdded = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& path) { return now.contains(path); });
    if (!onlyAdded) {
        wanted = paths;
        restart();
        return;
    }
    const std::unordered_set<std::string> before(wanted.begin(), wanted.end());
    std::vector<std::string> added;
    for (const std::string& path : paths) {
        if (!before.contains(path))
            added.push_back(path);
    }
    rows->addFiles(added);
    pending.insert(pending.end(), added.begin(), added.end());
    wanted = paths;
    // Starting a search cancels the running one, so during a run the added files wait in pending
    // until finished arrives.
    if (!search->isRunning())
        startPending();
    showStatus();
}

void HitsWindow::findAgain(const std::string& path)
{
    // One changed file costs a new search of all wanted files, since restart has no narrower form.
    if (rows->hasFile(path))
        restart();
}

// Another selection or context: what runs is cancelled and every file searched again.
void HitsWindow::restart()
{
    search->cancel();
    rows->clear();
    pending = wanted;
    rows->addFiles(wanted);
    startPending();
    showStatus();
}

void HitsWindow::startPending()
{
    // Without a search text the paths stay in pending, and no run starts.
    if (pending.empty() || request.text.empty())
        return;
    SearchRequest asked = request;
    // The spin box sets both sides alike, on a copy, so the stored request keeps its own values.
    asked.contextBefore = asked.contextAfter = static_cast<unsigned>(context->value());
    failure.clear();
    search->start(asked, std::move(pending));
    // A moved-from vector has unspecified contents; clearing it makes sure no path is searched
    // twice.
    pending.clear();
}

void HitsWindow::addParts(const std::vector<HitsPart>& parts)
{
    // The index in part.file is valid for the run that sent it, which is why a cancelled run's
    // parts must not arrive here.
    for (const HitsPart& part : parts)
        rows->addPart(search->path(part.file), part);
    showStatus();
}

void HitsWindow::showStatus()
{
    const auto counted = [](auto count, const char* one, const char* many) {
        // The singular is for exactly one: "1 hit", but "0 hits".
        return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
    };
    QString text = counted(rows->hitCount(), "hit", "hits") + QStringLiteral(" in ") + counted(rows->fileCount(), "file", "files");
    // A running search takes precedence, so a failure message shows once nothing runs.
    if (search->isRunning())
        text += QStringLiteral(", searching...");
    else if (!failure.isEmpty())
        text += QStringLiteral(", stopped: ") + failure;
    status->setText(text);
}

void HitsWindow::copySelection() const
{
    // A heading stands for its file's rows.
    std::vector<int> selected;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) {
        const auto [first, end] = rows->row(index.row()).kind == HitsModel::Kind::Heading
            ? rows->fileRows(index.row())
            : std::pair(index.row(), index.row() + 1);
        for (int row = first; row < end; ++row)
            selected.push_back(row);
    }
    // The view gives the selection in no promised order, and a heading overlaps its own rows: one
    // covering 5 to 7, selected together with row 6, gathers 5, 6, 7, 6, which becomes 5, 6, 7.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // An empty selection leaves the clipboard as it was.
    if (!selected.empty())
        QApplication::clipboard()->setText(rows->copyText(selected));
}

std::vector<std::string> HitsWindow::selectedPaths() const
{
    std::vector<int> selected;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        selected.push_back(index.row());
    // Sorting brings a file's rows together, so comparing with the last path is enough to drop
    // repeats: rows 9 (b), 2 (a), 3 (a) give a, b.
    std::sort(selected.begin(), selected.end());
    std::vector<std::string> paths;
    for (const int row : selected) {
        const std::string& path = *rows->row(row).path;
        if (paths.empty() || paths.back() != path)
            paths.push_back(path);
    }
    return paths;
}

void HitsWindow::makeMenu()
{
    rowMenu->setObjectName(QStringLiteral("hitsMenu"));
    // Returns the action so that a shortcut can be chained onto the call.
    const auto add = [this](QAction* action, const char* name, auto handler) {
        action->setObjectName(QLatin1String(name));
        // The keys are the view's own; the menu only shows them.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, handler);
        rowMenu->addAction(action);
        return action;
    };
    add(new QAction(QStringLiteral("&Copy"), this), "hitsCopy", &HitsWindow::copySelection)
        ->setShortcut(QKeySequence::Copy);
    add(new QAction(QStringLiteral("Copy &Path"), this), "hitsCopyPath", [this] {
        QStringList lines;
        for (const std::string& path : selectedPaths())
            lines.append(pathToText(path));
        if (!lines.isEmpty())
            QApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
    });
    rowMenu->addSeparator();
    add(openAction, "hitsOpen", [this] { openRow(menuRow); })->setShortcut(QKeySequence(Qt::Key_Return));
    add(new QAction(QStringLiteral("Open Containing &Folder"), this), "hitsFolder",
        [this] { emit folderRequested(selectedPaths()); });
    add(new QAction(QStringLiteral("Show in &List"), this), "hitsShowInList", [this] {
        // The menu does not block, so the model may have been cleared since it opened; openRow
        // makes the same range check for Open.
        if (menuRow >= 0 && menuRow < rows->rowCount())
            emit listRequested(*rows->row(menuRow).path);
    });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &HitsWindow::showMenu);
}

// On the row under the pointer, or by the keyboard on the current one.
void HitsWindow::showMenu(const QPoint& at)
{
    const QModelIndex under = list->indexAt(at);
    const QModelIndex index = under.isValid() ? under : list->currentIndex();
    if (!index.isValid())
        return;
    menuRow = index.row();
    // A row outside the selection replaces it; one inside leaves it whole, so Copy still takes all
    // selected rows.
    if (!list->selectionModel()->isSelected(index))
        list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    const HitsModel::Kind kind = rows->row(menuRow).kind;
    openAction->setEnabled(kind == HitsModel::Kind::Hit || kind == HitsModel::Kind::Context);
    rowMenu->popup(list->viewport()->mapToGlobal(under.isValid() ? at : list->visualRect(index).center()));
}

void HitsWindow::openRow(int row)
{
    if (row < 0 || row >= rows->rowCount())
        return;
    const HitsModel::RowView view = rows->row(row);
    // Opening any other kind of row, such as a heading, does nothing.
    if (view.kind != HitsModel::Kind::Hit && view.kind != HitsModel::Kind::Context)
        return;
    int column = 0;
    int length = 0;
    if (!view.marks.empty()) {
        const auto [offset, bytes] = view.marks.front();
        // Offsets count from the kept part of the line, so the bytes cut before it are added back:
        // keptFrom 200 and offset 15 give column 215. A row without marks opens at column 0 with
        // nothing selected.
        column = static_cast<int>(view.keptFrom + offset);
        length = static_cast<int>(bytes);
    }
    emit openHit(*view.path, static_cast<int>(view.number), column, length);
}

void HitsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through closeEvent, so Escape saves the settings too.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HitsWindow::closeEvent(QCloseEvent* event)
{
    writeSettings();
    event->accept();
}

void HitsWindow::writeSettings() const
{
    IniBatch batch;
    batch.writeInteger(HitsWindowSection::Context, context->value());
    // The position includes the window frame and the size leaves it out, as QWidget's move and
    // resize count them; mixing the two would shift or grow the window at each reopening.
    batch.writeInteger(HitsWindowSection::Left, frameGeometry().left());
    batch.writeInteger(HitsWindowSection::Top, frameGeometry().top());
    batch.writeInteger(HitsWindowSection::Width, width());
    batch.writeInteger(HitsWindowSection::Height, height());
    // The destructor calls this too, and an exception leaving a destructor would end the program.
    try {
        IniFile ini(iniFile);
        ini.write(batch);
    } catch (const IniWriteError&) {
        // The main window writes the same file at its close and tells why it could not.
    }
}
