/*
 * Prints from the main window through its print dialog into PDF files and reads the pages back as
 * text. Session searches a small tree and sets a PrintTarget that writes to a temporary directory.
 * The dialog is handled from a zero timer: whenTheDialogIsOpen has to be called before the click
 * or trigger that opens the dialog, and its callback runs once the event loop turns. What was
 * printed is checked after the dialog has been dismissed.
 */
#include "print/PrintTarget.h"
#include "print/TfrmPrintDialog.h"
#include "support/PdfText.h"
#include "support/TestFiles.h"
#include "support/WindowSession.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// A window that has found three files, printing to PDF files in a directory of its own.
struct Session : WindowSession {
    QTemporaryDir tree;
    QTemporaryDir pdfs;
    // Declared after pdfs, whose path it takes: members are built in the order of declaration.
    PrintTarget target{pdfs.path()};

    Session()
    {
        writeTestFile(tree.path(), "a.c", "int needle;\n");
        writeTestFile(tree.path(), "b.txt", "needle in a text file\n");
        writeTestFile(tree.path(), "d1/x.cpp", "// needles here\n");
        // Searched without a match, which is why the report counts four files searched and three
        // found.
        writeTestFile(tree.path(), "d2/z.h", "nothing\n");
        // Stored before start, so that the window comes up with the tree as its search directory.
        ini().writeString("StartLocation", "Directory", tree.path().toStdString());
        start();
        window->setPrintTarget(&target);
        control<QComboBox>("cmbText")->setEditText(QStringLiteral("needle"));
        control<QPushButton>("btnStartSearch")->click();
    }
    // Replaces the selection: the rows are added one by one after clearing, and an empty list
    // leaves nothing selected.
    void select(std::initializer_list<int> rows) const
    {
        auto* list = control<QListView>("ListBox1");
        list->selectionModel()->clearSelection();
        for (const int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    }
    // Acts on the print dialog once it is open, then closes it as the user would.
    void whenTheDialogIsOpen(std::function<void(TfrmPrintDialog&)> act) const
    {
        // act is copied into the timer's lambda, since the parameter is gone by the time it runs.
        QTimer::singleShot(0, window.get(), [act] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<TfrmPrintDialog*>(top); dialog && dialog->isVisible()) {
                    act(*dialog);
                    dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                    return;
                }
            }
            QFAIL("no print dialog is open");
        });
    }
};

void press(TfrmPrintDialog& dialog, const char* name)
{
    dialog.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

} // namespace

class PrintCommandTest : public QObject {
    Q_OBJECT

private slots:
    void printButtonPrintsTheSelectedFilesContents();
    void menuItemPrintsTheListWithTheLastSearch();
};

void PrintCommandTest::printButtonPrintsTheSelectedFilesContents()
{
    Session session;
    // Rows 0 and 2 are a.c and d1/x.cpp; b.txt between them must not be printed.
    session.select({0, 2});
    QString secondItem;
    session.whenTheDialogIsOpen([&](TfrmPrintDialog& dialog) {
        // Read while the dialog exists, because it is freed after closing.
        secondItem = dialog.findChild<QRadioButton*>(QStringLiteral("RBtnInfoToPrintItem1"))->text();
        press(dialog, "RBtnInfoToPrintItem2");
        press(dialog, "btnOK");
    });
    session.control<QPushButton>("btnPrint")->click();

    QCOMPARE(secondItem, QStringLiteral("List of 2 Selected Files"));
    QCOMPARE(session.target.pdfFiles().size(), 2);
    // value(0) gives an empty string for a file without pages, so the checks below fail instead of
    // reading past the list.
    const QString first = pdfPages(session.target.pdfFiles()[0]).value(0);
    const QString second = pdfPages(session.target.pdfFiles()[1]).value(0);
    QVERIFY2(first.section(QLatin1Char('\n'), 0, 0).contains(session.tree.filePath(QStringLiteral("a.c"))), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("int needle;")));
    QVERIFY(second.section(QLatin1Char('\n'), 0, 0).contains(session.tree.filePath(QStringLiteral("d1/x.cpp"))));
    QVERIFY(session.boxes.shown.empty());
    // The dialog was freed when it closed, and its settings were written then.
    const auto openDialogs = [] {
        const QWidgetList tops = QApplication::topLevelWidgets();
        return std::count_if(tops.begin(), tops.end(), [](QWidget* top) { return qobject_cast<TfrmPrintDialog*>(top) != nullptr; });
    };
    // Waits, as the deletion may come from a later turn of the event loop.
    QTRY_COMPARE(openDialogs(), 0);
    // 2 is the number of the option pressed above; -9 would mean that nothing was stored.
    QCOMPARE(session.ini().read().readInteger("Print", "PrintInfo", -9), 2);
}

void PrintCommandTest::menuItemPrintsTheListWithTheLastSearch()
{
    Session session;
    // A text typed after the search is not the one the files were found with.
    session.control<QComboBox>("cmbText")->setEditText(QStringLiteral("typed later"));
    session.whenTheDialogIsOpen([](TfrmPrintDialog& dialog) {
        press(dialog, "RBtnInfoToPrintItem0");
        press(dialog, "btnOK");
    });
    session.window->findChild<QAction*>(QStringLiteral("FilePrint1"))->trigger();

    QCOMPARE(session.target.pdfFiles().size(), 1);
    // The first sentence is one character wider than an A4 page: its period wraps.
    const QString page = pdfPages(session.target.pdfFiles()[0]).value(0).remove(QLatin1Char('\n'));
    QVERIFY2(page.contains(QStringLiteral(
                 "When files were searched, letter \"case\" was ignored and search type was \"any occurrence\".")),
        qPrintable(page));
    // Names needle, the text of the finished search, and not what the box holds now.
    QVERIFY(page.contains(QStringLiteral("Files containing \"needle\" in ") + session.tree.path()
        + QStringLiteral(" and subdirectories follow:")));
    for (const char* name : {"a.c", "b.txt", "d1/x.cpp"})
        QVERIFY(page.contains(session.tree.filePath(QString::fromLatin1(name))));
    QVERIFY(page.contains(QStringLiteral("Total Files Searched..: 4")));
    QVERIFY(page.contains(QStringLiteral("Number of Files Found.: 3")));
    QVERIFY(page.contains(QStringLiteral("Number of Files Listed: 3")));
}

QTEST_MAIN(PrintCommandTest)
#include "tst_printcommand.moc"
