/*
 * Checks, for the main window and several dialogs, that building one opens the settings file
 * exactly once. The data function supplies one row per window, holding a callable that makes it
 * from a file name and scripted message boxes. The test writes a filled settings file into a
 * temporary directory, starts counting opens of it, calls the row's callable and compares the
 * count while the window still exists.
 */
#include "dialogs/TfrmOptions.h"
#include "dialogs/TfrmSearchOptions.h"
#include "hits/HitsWindow.h"
#include "print/PrintTarget.h"
#include "print/TfrmPrintDialog.h"
#include "search/TfrmRummageW.h"
#include "settings/TextHistory.h"
#include "support/FileOpenCount.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedViewerDialogs.h"
#include "viewer/TfrmFileViewer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

namespace {

// Makes a window or dialog over the settings file, as the program makes it.
using Opening = std::function<std::unique_ptr<QWidget>(const std::string& iniFile, ScriptedMessageBoxes& boxes)>;

// A file in which every section has keys, and the history is full.
QByteArray fullSettings()
{
    QByteArray text = "[FileMask]\nIndex=2\n[Search]\nText=needle\nIgnoreCase=0\nSearchSubdirs=1\n"
                      "[Options]\nHistoryListSize=20\nShowHints=1\nSearchType=1\nSaveWindowPos=1\n"
                      "RemoveConfirm=0\nFontName=Arial\nSearchThreads=2\n"
                      "[StartLocation]\nDirectory=/\n[MainWindowPosition]\nTop=30\nLeft=40\n"
                      "[SearchOptions]\nExcludeFolders=.git\nSkipBinary=1\nDeleteToTrash=1\n"
                      "[Print]\nLeftMargin=90\nHeadings=0\n[HitsWindow]\nContext=2\nWidth=500\n"
                      "[EditorPreferences]\nFontSize=12\n[EditorWindowPosition]\nTop=5\nLeft=6\n[History]\n";
    // Indexes 0 to 20 make 21 entries for HistoryListSize=20, because a history of size n takes up
    // keys 0 to n in the file.
    for (int index = 0; index <= 20; ++index)
        text += historyKey(index) + "=text " + std::to_string(index) + "\n";
    return text;
}

} // namespace

// Lets a QVariant carry the callable, which addColumn and QFETCH need. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Opening)

class SettingsReadsTest : public QObject {
    Q_OBJECT

private slots:
    void openingReadsTheFileOnce_data();
    void openingReadsTheFileOnce();
};

void SettingsReadsTest::openingReadsTheFileOnce_data()
{
    QTest::addColumn<Opening>("opening");
    QTest::newRow("main window") << Opening([](const std::string& ini, ScriptedMessageBoxes& boxes) {
        return std::unique_ptr<QWidget>(std::make_unique<TfrmRummageW>(ini, boxes));
    });
    QTest::newRow("options") << Opening([](const std::string& ini, ScriptedMessageBoxes& boxes) {
        return std::unique_ptr<QWidget>(std::make_unique<TfrmOptions>(ini, true, boxes));
    });
    QTest::newRow("search options") << Opening([](const std::string& ini, ScriptedMessageBoxes& boxes) {
        return std::unique_ptr<QWidget>(std::make_unique<TfrmSearchOptions>(ini, true, boxes));
    });
    QTest::newRow("hits") << Opening([](const std::string& ini, ScriptedMessageBoxes&) {
        return std::unique_ptr<QWidget>(std::make_unique<HitsWindow>(ini));
    });
    QTest::newRow("viewer") << Opening([](const std::string& ini, ScriptedMessageBoxes& boxes) {
        // Static because the viewer made here lives on after the lambda returns, and so must the
        // dialogs it was given.
        static ScriptedViewerDialogs dialogs;
        return std::unique_ptr<QWidget>(std::make_unique<TfrmFileViewer>(ini, boxes, dialogs));
    });
    QTest::newRow("print") << Opening([](const std::string& ini, ScriptedMessageBoxes& boxes) {
        static PrintTarget target(QDir::tempPath());
        PrintDialogSource source;
        source.IniFileName = ini;
        return std::unique_ptr<QWidget>(std::make_unique<TfrmPrintDialog>(source, target, boxes));
    });
}

void SettingsReadsTest::openingReadsTheFileOnce()
{
    QFETCH(Opening, opening);
    QTemporaryDir directory;
    const QString iniFile = directory.filePath(QStringLiteral("rummagew.INI"));
    QFile file(iniFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fullSettings());
    file.close();
    ScriptedMessageBoxes boxes;
    // Made only after the file is written and closed, so that the test's own open is not among
    // those counted.
    FileOpenCount opens(iniFile.toStdString());
    const std::unique_ptr<QWidget> opened = opening(iniFile.toStdString(), boxes);
    // Compared before the window goes out of scope, so anything its destructor does with the file
    // stays out of the count.
    QCOMPARE(opens.taken(), 1);
}

QTEST_MAIN(SettingsReadsTest)
#include "tst_settingsreads.moc"
