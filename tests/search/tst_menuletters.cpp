/*
 * Checks that the menus of the main window and the file viewer can be worked from the keyboard:
 * access letters present and unique within a menu, and shortcuts shown beside context menu items.
 * The letter tests build a real window, let menusFault walk its menu bars and menus, and compare
 * the returned text with an empty string, so a failing test prints the menu and item at fault. The
 * shortcut test finds each item by its text.
 */
#include "search/ResultListMenu.h"
#include "support/ScriptedViewerDialogs.h"
#include "support/TemporaryDirectory.h"
#include "support/WindowSession.h"
#include "viewer/TfrmFileViewer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <fstream>
#include <set>

namespace {

// Why a menu fails the rules, or nothing: every item has an access letter (unless its menu is a
// list of choices) and no letter serves two items of one menu.
QString letterFault(const QString& place, const QList<QAction*>& actions, bool itemsNeedLetters)
{
    std::set<int> letters;
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        // mnemonic() turns the letter after a single ampersand into an Alt combination, whatever
        // its case, so "&Edit" and "R&emove" both give Alt+E and clash below. Text without such a
        // letter gives an empty sequence.
        const QKeySequence letter = QKeySequence::mnemonic(action->text());
        if (letter.isEmpty()) {
            if (itemsNeedLetters)
                return place + QStringLiteral(": no access letter in ") + action->text();
            // A choice may go without a letter, but one that has a letter still falls under the
            // check for duplicates.
            continue;
        }
        if (!letters.insert(letter[0].toCombined()).second)
            return place + QStringLiteral(": letter used twice, again by ") + action->text();
    }
    return {};
}

// Returns the first fault found, menu bars before menus. It looks through the window's whole
// object tree, so a menu that is not a descendant of the window is not checked.
QString menusFault(const QWidget& window, const QStringList& choiceLists)
{
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (QString fault = letterFault(bar->objectName(), bar->actions(), true); !fault.isEmpty())
            return fault;
    }
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        const bool choices = choiceLists.contains(menu->objectName());
        if (QString fault = letterFault(menu->objectName(), menu->actions(), !choices); !fault.isEmpty())
            return fault;
    }
    return {};
}

} // namespace

class MenuLettersTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowMenusHaveOneLetterAnItem()
    {
        TemporaryDirectory tree("tst_menuletters");
        std::ofstream(tree.path() / "a.txt") << "needle\n";
        WindowSession session;
        session.ini().writeString("StartLocation", "Directory", tree.path().string());
        session.start();
        session.find();
        // menusFault reports nothing about a menu that does not exist, so the test first makes
        // sure the result list's menu object is there.
        QVERIFY(session.window->findChild<ResultListMenu*>() != nullptr);
        QCOMPARE(menusFault(*session.window, {}), QString());
    }

    void viewerMenusHaveOneLetterAnItem()
    {
        QTemporaryDir dir;
        ScriptedMessageBoxes boxes;
        ScriptedViewerDialogs dialogs;
        TfrmFileViewer viewer(dir.filePath("rummagew.INI").toStdString(), boxes, dialogs);
        QCOMPARE(menusFault(viewer, {QStringLiteral("ReopenWithEncoding1")}), QString());
        QAction* saveAs = viewer.findChild<QAction*>(QStringLiteral("SaveAs1"));
        QVERIFY(saveAs != nullptr);
        QCOMPARE(saveAs->text(), QStringLiteral("Save &As..."));
    }

    // What the context menu shows beside its items: the keys that do the same in the window.
    void contextMenuShowsTheKeys_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Show Hits") << QStringLiteral("Show &Hits") << QKeySequence(Qt::CTRL | Qt::Key_H);
        QTest::newRow("Copy Path") << QStringLiteral("&Copy Path") << QKeySequence(QKeySequence::Copy);
        // An empty sequence means the item must show no key.
        QTest::newRow("Copy Name") << QStringLiteral("Copy &Name") << QKeySequence();
    }
    void contextMenuShowsTheKeys()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, key);
        WindowSession session;
        session.start();
        QMenu* menu = session.window->findChild<ResultListMenu*>()->menu();
        const QList<QAction*> actions = menu->actions();
        const auto found = std::find_if(actions.begin(), actions.end(), [&](QAction* a) { return a->text() == item; });
        QVERIFY(found != actions.end());
        QCOMPARE((*found)->shortcut(), key);
    }
};

QTEST_MAIN(MenuLettersTest)
#include "tst_menuletters.moc"
