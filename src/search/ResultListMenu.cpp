/*
 * Builds the result list's context menu and the File menu's Save List As, and carries out the
 * commands added there. refresh() turns commands on or off from the selection, the entries and
 * isIdle(); since nothing here signals a change of idleness, it also runs when a menu opens and
 * when the list gets the focus or is enabled. The commands on entries test takesEntries() again
 * when they run, then work on selectedPaths(). Opening many files or folders goes through
 * mayOpen() first, and failures are told by sayUnopened().
 */
#include "search/ResultListMenu.h"

#include "files/ChosenFileWrite.h"
#include "search/ContainingFolder.h"
#include "search/ResultListMime.h"
#include "search/ResultListModel.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PathText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <system_error>

// The window is the QObject parent of both this object and the menu, so it deletes them. The list
// must have its model before this runs, as setting another one later would bring a new selection
// model that is not connected here.
ResultListMenu::ResultListMenu(QWidget& window, Controls controls, ResultListModel& results,
    MessageBoxes& messageBoxes, std::function<bool()> isIdle)
    : QObject(&window)
    , window(window)
    , controls(std::move(controls))
    , results(results)
    , boxes(messageBoxes)
    , isIdle(std::move(isIdle))
    , contextMenu(new QMenu(&window))
{
    contextMenu->setObjectName(QStringLiteral("ResultListMenu"));
    // The parameter controls has been moved from by now, so the member has to be named through
    // this.
    for (QAction* command : this->controls.designedCommands)
        contextMenu->addAction(command);
    // Kept because setShowHits() later inserts its command in front of it.
    hitsSeparator = contextMenu->addSeparator();
    entryCommands = {
        addCommand(QStringLiteral("Open with Default &Application"), &ResultListMenu::openWithDefaultApplication),
        addCommand(QStringLiteral("Open Containing &Folder"), &ResultListMenu::openContainingFolder),
    };
    contextMenu->addSeparator();
    QAction* copy = addCommand(QStringLiteral("&Copy Path"), &ResultListMenu::copyPath);
    // Shown in the menu; the key itself is taken on the list (see eventFilter).
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    entryCommands.push_back(copy);
    entryCommands.push_back(addCommand(QStringLiteral("Copy &Name"), &ResultListMenu::copyName));

    // Left out of entryCommands, because it writes the whole list and needs no selection.
    saveList = new QAction(QStringLiteral("Save List &As..."), &window);
    saveList->setObjectName(QStringLiteral("FileSaveListAs"));
    this->controls.fileMenu->insertAction(this->controls.saveListBefore, saveList);
    connect(saveList, &QAction::triggered, this, &ResultListMenu::saveListAs);
    // Shown and hidden with the designed commands of the File menu.
    QAction* print = this->controls.designedCommands.back();
    // The signal tells only later changes, so the present state is copied once. print is the last
    // designed command, which means that designedCommands must not be empty.
    saveList->setVisible(print->isVisible());
    connect(print, &QAction::visibleChanged, saveList, [this, print] { saveList->setVisible(print->isVisible()); });
    connect(this->controls.fileMenu, &QMenu::aboutToShow, this, &ResultListMenu::refresh);

    QListView* list = this->controls.ListBox1;
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the list, Qt gives the position in the viewport's coordinates,
    // hence the mapping from the viewport and not from the list.
    connect(list, &QWidget::customContextMenuRequested, this,
        [this, list](const QPoint& at) { popup(list->viewport()->mapToGlobal(at)); });
    list->installEventFilter(this);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ResultListMenu::refresh);
    // A model reset clears the selection without selectionChanged being sent, so the commands
    // would stay on without this connection.
    connect(&results, &QAbstractItemModel::modelReset, this, &ResultListMenu::refresh);
    connect(&results, &QAbstractItemModel::rowsInserted, this, &ResultListMenu::refresh);
    connect(&results, &QAbstractItemModel::rowsRemoved, this, &ResultListMenu::refresh);
    refresh();
}

QAction* ResultListMenu::addCommand(const QString& text, void (ResultListMenu::*command)())
{
    QAction* action = contextMenu->addAction(text);
    connect(action, &QAction::triggered, this, command);
    return action;
}

// May be called again to replace the handler; the action itself is made only the first time.
void ResultListMenu::setShowHits(std::function<void()> show)
{
    if (!showHits) {
        showHits = new QAction(QStringLiteral("Show &Hits"), contextMenu);
        // Shown in the menu, as the File menu's Hits takes the key in the window.
        showHits->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
        showHits->setShortcutContext(Qt::WidgetShortcut);
        contextMenu->insertAction(hitsSeparator, showHits);
        // Goes in front of Show Hits, which now stands between two separators: designed commands,
        // separator, Show Hits, separator, the rest.
        contextMenu->insertSeparator(showHits);
        entryCommands.push_back(showHits);
    }
    // Without this a second call would leave the earlier handler connected, and one click would
    // run both.
    disconnect(showHits, &QAction::triggered, nullptr, nullptr);
    connect(showHits, &QAction::triggered, this, [this, show = std::move(show)] {
        // The state may have changed since the last refresh(), so it is tested again at the click.
        if (takesEntries())
            show();
    });
    refresh();
}

bool ResultListMenu::takesEntries() const
{
    // The placeholder is the list's only entry when it is there.
    return isIdle() && controls.ListBox1->isEnabled() && controls.ListBox1->selectionModel()->hasSelection()
        && results.count() > 0 && results.entry(0) != ResultListModel::Placeholder;
}

void ResultListMenu::refresh()
{
    const bool entries = takesEntries();
    for (QAction* command : entryCommands)
        command->setEnabled(entries);
    // Needs found files and an idle window, but neither a selection nor an enabled list.
    saveList->setEnabled(isIdle() && results.count() > 0 && results.entry(0) != ResultListModel::Placeholder);
}

std::vector<std::string> ResultListMenu::selectedPaths() const
{
    // By ranges: asking for the selected rows costs the number of ranges for every row.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : controls.ListBox1->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    // Ranges come in the order they were selected: 7-8 and then 2-3 give 7, 8, 2, 3, sorted to 2,
    // 3, 7, 8. unique() drops only neighbours that are equal, so it needs the sorting first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::string> paths;
    for (int row : rows) {
        if (results.entry(row) != ResultListModel::Placeholder)
            paths.push_back(results.entry(row));
    }
    return paths;
}

void ResultListMenu::popup(const QPoint& globalPosition)
{
    // The window may have turned busy or idle without any signal to this object.
    refresh();
    contextMenu->popup(globalPosition);
}

void ResultListMenu::popupAtCurrent()
{
    QListView* list = controls.ListBox1;
    const QRect current = list->visualRect(list->currentIndex());
    // Without a current entry the rectangle is not valid, and the menu opens at the viewport's top
    // left corner.
    const QPoint at = current.isValid() ? current.bottomLeft() : QPoint(0, 0);
    popup(list->viewport()->mapToGlobal(at));
}

bool ResultListMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != controls.ListBox1)
        return QObject::eventFilter(watched, event);
    // The window turns idle after its last change to the list: the focus comes back after that.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::EnabledChange)
        refresh();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be Shift alone, so Ctrl+Shift+F10 goes on to the list.
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (key->key() == Qt::Key_Menu || shiftF10) {
            popupAtCurrent();
            return true;
        }
        // The list view copies its current entry's display text itself, which loses a name's
        // bytes and the other selected files.
        if (key->matches(QKeySequence::Copy)) {
            // The key is taken even when copyPath() finds nothing to copy, so the view's own copy
            // does not run in that case either.
            copyPath();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ResultListMenu::copyPath()
{
    // The clipboard takes ownership of the data, so it is not deleted here.
    if (takesEntries())
        QApplication::clipboard()->setMimeData(ResultListMime::filesData(selectedPaths()));
}

void ResultListMenu::copyName()
{
    if (takesEntries())
        QApplication::clipboard()->setMimeData(ResultListMime::namesData(selectedPaths()));
}

bool ResultListMenu::mayOpen(std::size_t count, const QString& question)
{
    // Ten pass without a question, eleven are asked about.
    if (count <= MaxOpenedUnasked)
        return true;
    return boxes.ask(&window, MessageKind::Confirmation, question.arg(count), {MessageButton::No, MessageButton::Yes})
        == MessageButton::Yes;
}

// unopened must hold at least one path, as its first is named. tried is the number attempted,
// which chooses between the two wordings.
void ResultListMenu::sayUnopened(const QString& noun, const std::vector<std::string>& unopened, std::size_t tried)
{
    const QString first = QLatin1Char('"') + pathToText(unopened.front()) + QLatin1Char('"');
    // For 3 of 12 files the text begins "No application could open 3 of the 12 files". The path
    // goes in with the last arg() call, so a percent sign and digit in a file name are not
    // replaced by a later one.
    boxes.showError(&window,
        tried == 1 ? QStringLiteral("No application could open the %1 %2.").arg(noun, first)
                   : QStringLiteral("No application could open %1 of the %2 %3s, the first %4.")
                         .arg(unopened.size())
                         .arg(tried)
                         .arg(noun, first));
}

void ResultListMenu::openWithDefaultApplication()
{
    if (!takesEntries())
        return;
    const std::vector<std::string> paths = selectedPaths();
    if (!mayOpen(paths.size(), QStringLiteral("Open %1 files, each with its default application?")))
        return;
    std::vector<std::string> unopened;
    for (const std::string& path : paths) {
        // fileUri() has percent-encoded the path already; fromEncoded() takes it as such and does
        // not encode it a second time.
        if (!QDesktopServices::openUrl(QUrl::fromEncoded(ResultListMime::fileUri(path))))
            unopened.push_back(path);
    }
    if (!unopened.empty())
        sayUnopened(QStringLiteral("file"), unopened, paths.size());
}

void ResultListMenu::openContainingFolder()
{
    if (!takesEntries())
        return;
    const std::vector<std::string> paths = selectedPaths();
    // The question goes by folders, not files: 30 files from two folders open without one.
    const std::size_t folders = ContainingFolder::foldersOf(paths).size();
    if (!mayOpen(folders, QStringLiteral("Open %1 folders in the file manager?")))
        return;
    // The file manager answers after the menu's window may have gone.
    ContainingFolder::show(paths, [menu = QPointer<ResultListMenu>(this), folders](const std::vector<std::string>& unopened) {
        // The QPointer is null once the menu has been deleted, and the failure is then not told.
        if (menu)
            menu->sayUnopened(QStringLiteral("folder"), unopened, folders);
    });
}

void ResultListMenu::searchStarts(const std::string& folder)
{
    // Used only as the folder that Save List As offers.
    searchFolder = folder;
}

void ResultListMenu::saveListAs()
{
    // Brings the action's state up to date first, since this can also be called directly and the
    // test below relies on it.
    refresh();
    if (!saveList->isEnabled())
        return;
    const QString folder = pathToText(searchFolder);
    const QString fileName = chooseListFile
        ? chooseListFile(&window, folder)
        : QFileDialog::getSaveFileName(&window, QStringLiteral("Save List As"), folder);
    if (fileName.isEmpty())
        return;
    std::string list;
    // Read after the dialog has closed, so the list is written as it stands then. Each path ends
    // with a line feed, the last one too.
    for (const std::string& path : results.paths())
        list.append(path).push_back('\n');
    const std::string path = textToPath(fileName);
    try {
        // A failed write arrives as an exception and is told in a box; the list itself is not
        // changed.
        ChosenFileWrite::write(path, list);
    } catch (const std::system_error& error) {
        boxes.showError(&window, pathToText(ChosenFileWrite::failure(path, error)));
    }
}
