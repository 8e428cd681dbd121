#include "search/ResultListMenu.h"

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
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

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
    for (QAction* command : this->controls.designedCommands)
        contextMenu->addAction(command);
    hitsSeparator = contextMenu->addSeparator();
    entryCommands = {
        addCommand(QStringLiteral("Open with Default Application"), &ResultListMenu::openWithDefaultApplication),
        addCommand(QStringLiteral("Open Containing Folder"), &ResultListMenu::openContainingFolder),
    };
    contextMenu->addSeparator();
    QAction* copy = addCommand(QStringLiteral("Copy Path"), &ResultListMenu::copyPath);
    // Shown in the menu; the key itself is taken on the list (see eventFilter).
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    entryCommands.push_back(copy);
    entryCommands.push_back(addCommand(QStringLiteral("Copy Name"), &ResultListMenu::copyName));

    saveList = new QAction(QStringLiteral("Save List As..."), &window);
    saveList->setObjectName(QStringLiteral("FileSaveListAs"));
    this->controls.fileMenu->insertAction(this->controls.saveListBefore, saveList);
    connect(saveList, &QAction::triggered, this, &ResultListMenu::saveListAs);
    // Shown and hidden with the designed commands of the File menu.
    QAction* print = this->controls.designedCommands.back();
    saveList->setVisible(print->isVisible());
    connect(print, &QAction::visibleChanged, saveList, [this, print] { saveList->setVisible(print->isVisible()); });
    connect(this->controls.fileMenu, &QMenu::aboutToShow, this, &ResultListMenu::refresh);

    QListView* list = this->controls.ListBox1;
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
        [this, list](const QPoint& at) { popup(list->viewport()->mapToGlobal(at)); });
    list->installEventFilter(this);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ResultListMenu::refresh);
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

void ResultListMenu::setShowHits(std::function<void()> show)
{
    if (!showHits) {
        showHits = new QAction(QStringLiteral("Show Hits"), contextMenu);
        contextMenu->insertAction(hitsSeparator, showHits);
        contextMenu->insertSeparator(showHits);
        entryCommands.push_back(showHits);
    }
    disconnect(showHits, &QAction::triggered, nullptr, nullptr);
    connect(showHits, &QAction::triggered, this, [this, show = std::move(show)] {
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
    refresh();
    contextMenu->popup(globalPosition);
}

void ResultListMenu::popupAtCurrent()
{
    QListView* list = controls.ListBox1;
    const QRect current = list->visualRect(list->currentIndex());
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
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (key->key() == Qt::Key_Menu || shiftF10) {
            popupAtCurrent();
            return true;
        }
        // The list view copies its current entry's display text itself, which loses a name's
        // bytes and the other selected files.
        if (key->matches(QKeySequence::Copy)) {
            copyPath();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ResultListMenu::copyPath()
{
    if (takesEntries())
        QApplication::clipboard()->setMimeData(ResultListMime::filesData(selectedPaths()));
}

void ResultListMenu::copyName()
{
    if (takesEntries())
        QApplication::clipboard()->setMimeData(ResultListMime::namesData(selectedPaths()));
}

void ResultListMenu::openWithDefaultApplication()
{
    if (!takesEntries())
        return;
    for (const std::string& path : selectedPaths())
        QDesktopServices::openUrl(QUrl::fromEncoded(ResultListMime::fileUri(path)));
}

void ResultListMenu::openContainingFolder()
{
    if (takesEntries())
        ContainingFolder::show(selectedPaths());
}

void ResultListMenu::saveListAs()
{
    refresh();
    if (!saveList->isEnabled())
        return;
    const QString fileName = chooseListFile
        ? chooseListFile(&window)
        : QFileDialog::getSaveFileName(&window, QStringLiteral("Save List As"));
    if (fileName.isEmpty())
        return;
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    for (const std::string& path : results.paths()) {
        if (!written)
            break;
        written = file.write(path.data(), static_cast<qint64>(path.size())) == static_cast<qint64>(path.size())
            && file.putChar('\n');
    }
    // An unfinished file is dropped, so that nothing half-written takes the name.
    if (written && file.commit())
        return;
    const QString reason = file.errorString();
    file.cancelWriting();
    boxes.showError(&window, QStringLiteral("Could not save the list to ") + fileName + QStringLiteral(":\n") + reason);
}
