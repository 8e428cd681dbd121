/*
 * Drives the main window's result list, Edit button and search against the viewer, and checks
 * which file the viewer holds and when unsaved changes bring up a question. Each test builds its
 * own Session, searches, opens a row and, where it needs unsaved text, types into the viewer.
 * Answers are scripted before the click, search or close that asks for them. The list of shown
 * boxes grows over a whole test, so the sizes compared are totals, not counts since the last step.
 */
#include "support/TestFiles.h"
#include "support/ViewerWindowSession.h"
#include "viewer/TextFileEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The main window and the viewer as the program wires them, over a small tree of found files.
struct Session : ViewerWindowSession {
    QTemporaryDir tree;

    // The tree and the stored directory must be in place before the windows start, so that the
    // first search already runs over these files. Both files hold "needle" and only b.txt holds
    // "one", which gives the totals 2 and 1 that the tests expect.
    Session()
    {
        writeTestFile(tree.path(), "a.txt", "x NEEDLE needle\n");
        writeTestFile(tree.path(), "b.txt", "one needle\n");
        ini().writeString("StartLocation", "Directory", tree.path().toStdString());
        startWithViewer();
    }
    void select(int row)
    {
        auto* list = control<QListView>("ListBox1");
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
    void doubleClick(int row)
    {
        auto* list = control<QListView>("ListBox1");
        const QRect place = list->visualRect(list->model()->index(row, 0));
        // An item view takes a double click only on the item that was pressed before it, so a
        // plain click on the same spot goes first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }
    QString path(const char* name) const { return tree.filePath(QString::fromLatin1(name)); }
    TextFileEditor& editor() const { return viewer->editor(); }
    // Inserted as an edit, which marks the document as modified; replacing the whole text with
    // setPlainText would leave it unmodified.
    void typeInViewer(const QString& typed) const
    {
        editor().moveCursor(QTextCursor::Start);
        editor().insertPlainText(typed);
    }
};

} // namespace

class EditCommandTest : public QObject {
    Q_OBJECT

private slots:
    void doubleClickOpensTheFileOnTheFirstOccurrence();
    void editWithUnsavedChangesAndCancelKeepsTheViewersFile();
    void searchWhileTheViewerHoldsChangesAsksFirst();
    void closingTheMainWindowAsksTheViewer();
};

void EditCommandTest::doubleClickOpensTheFileOnTheFirstOccurrence()
{
    Session session;
    session.find("needle");
    session.doubleClick(0);
    QVERIFY(session.viewer->isVisible());
    QCOMPARE(session.viewer->windowTitle(), session.path("a.txt"));
    // In "x NEEDLE needle" the upper-case word starts at offset 2, after "x" and a space.
    QCOMPARE(session.editor().textCursor().selectionStart(), 2); // case ignored: NEEDLE
    QCOMPARE(session.editor().textCursor().selectedText(), QStringLiteral("NEEDLE"));
    // Edit with the case box cleared: the same file, searched again with the case as typed.
    session.control<QCheckBox>("chkIgnoreCase")->setChecked(false);
    session.control<QPushButton>("btnEdit")->click();
    // NEEDLE fills offsets 2 to 7 and a space 8, so the first match in lower case is at 9. The
    // file has no changes, hence no question.
    QCOMPARE(session.editor().textCursor().selectionStart(), 9);
    QVERIFY(session.boxes.shown.empty());
}

void EditCommandTest::editWithUnsavedChangesAndCancelKeepsTheViewersFile()
{
    Session session;
    session.find("needle");
    session.select(0);
    session.control<QPushButton>("btnEdit")->click();
    session.typeInViewer("changed ");
    // Moving the selection alone must not disturb the viewer; the question comes with the click on
    // Edit, which now asks for b.txt.
    session.select(1);
    session.boxes.answerWith({MessageButton::Cancel});
    session.control<QPushButton>("btnEdit")->click();
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(int(session.boxes.shown[0].kind), int(MessageKind::Warning));
    // Cancel has to leave everything as it was: the title, the typed text and the modified mark,
    // so that the user can still save.
    QCOMPARE(session.viewer->windowTitle(), session.path("a.txt"));
    QCOMPARE(session.editor().toPlainText(), QStringLiteral("changed x NEEDLE needle\n"));
    QVERIFY(session.editor().isModified());
}

void EditCommandTest::searchWhileTheViewerHoldsChangesAsksFirst()
{
    Session session;
    session.find("needle");
    session.select(1);
    session.control<QPushButton>("btnEdit")->click();
    session.typeInViewer("changed ");
    session.boxes.answerWith({MessageButton::Cancel});
    // The question comes before the search. After Cancel the total is still the 2 of the first
    // run; after No the viewer is hidden and the new run finds b.txt alone.
    session.find("one");
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QVERIFY(session.viewer->isVisible());
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("2")); // the run did not start
    session.boxes.answerWith({MessageButton::No});
    session.find("one");
    QVERIFY(!session.viewer->isVisible());
    QCOMPARE(session.window->GetTotalFound(), QStringLiteral("1"));
    QCOMPARE(session.boxes.shown.size(), std::size_t(2));
}

void EditCommandTest::closingTheMainWindowAsksTheViewer()
{
    Session session;
    session.find("needle");
    session.select(0);
    session.control<QPushButton>("btnEdit")->click();
    session.typeInViewer("changed ");
    session.boxes.answerWith({MessageButton::Cancel});
    // QWidget::close() returns false when the close event was refused, so Cancel in the viewer's
    // question has to reach the main window. The second close, answered with No, must go through.
    QVERIFY(!session.window->close());
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    session.boxes.answerWith({MessageButton::No});
    QVERIFY(session.window->close());
}

QTEST_MAIN(EditCommandTest)
#include "tst_editcommand.moc"
