#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedViewerDialogs.h"
#include "support/TestFiles.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TfrmFileViewer.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

namespace {

// A viewer over files of its own in a temporary folder, its boxes and dialogs scripted.
struct Viewer {
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    ScriptedViewerDialogs dialogs;
    TfrmFileViewer window{dir.filePath("rummagew.INI").toStdString(), boxes, dialogs};

    std::string file(const QByteArray& content)
    {
        writeTestFile(dir.path(), "f.txt", content);
        return dir.filePath("f.txt").toStdString();
    }
    TextFileEditor& editor() { return window.editor(); }
    QString caretStatus() const
    {
        auto* shown = window.findChild<QLabel*>("CaretStatus");
        return shown ? shown->text() : QStringLiteral("<no caret status>");
    }
    // The caret on the only '#' of the text.
    void caretOnMark()
    {
        QTextCursor caret = editor().document()->find(QStringLiteral("#"));
        caret.setPosition(caret.selectionStart());
        editor().setTextCursor(caret);
    }
};

QByteArray lines(int count, const QByteArray& line)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + '\n';
    return text;
}

} // namespace

class ViewerPlacesTest : public QObject {
    Q_OBJECT

private slots:
    void caretStatusGivesTheFilesLineAndColumn_data();
    void caretStatusGivesTheFilesLineAndColumn();
};

void ViewerPlacesTest::caretStatusGivesTheFilesLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("afterRight"); // one key later
    const QByteArray longLine(140000, 'a');
    QTest::newRow("first character") << QByteArray("#one\ntwo\n") << "Ln 1, Col 1" << "Ln 1, Col 2";
    QTest::newRow("lines grouped in a block") << QByteArray("one\ntwo\nth#ree\n") << "Ln 3, Col 3" << "Ln 3, Col 4";
    QTest::newRow("a tab is one column") << QByteArray("\t\t#\n") << "Ln 1, Col 3" << "Ln 1, Col 4";
    QTest::newRow("over a line end") << QByteArray("ab\n#\n") << "Ln 2, Col 1" << "Ln 2, Col 2";
    QTest::newRow("mixed line ends, a block a line") << QByteArray("a\r\nb\n\r\nc#\n") << "Ln 4, Col 2" << "Ln 4, Col 3";
    QTest::newRow("many blocks of grouped lines") << lines(5000, "line") + "li#ne\n" << "Ln 5,001, Col 3"
                                                  << "Ln 5,001, Col 4";
    QTest::newRow("in a piece of a long line") << "x\n" + longLine + "#b\n" << "Ln 2, Col 140,001" << "Ln 2, Col 140,002";
    QTest::newRow("after pieces of long lines") << "x\n" + longLine + "\n" + longLine + "\n\tb#\n" + lines(3, "z")
                                                << "Ln 4, Col 3" << "Ln 4, Col 4";
    QTest::newRow("lines after a long one, in its last piece") << longLine + "\nx\ny#\n" << "Ln 3, Col 2" << "Ln 3, Col 3";
}

void ViewerPlacesTest::caretStatusGivesTheFilesLineAndColumn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, status);
    QFETCH(QString, afterRight);
    Viewer viewer;
    QVERIFY(viewer.window.openListedFile(viewer.file(bytes), QString(), true));
    QVERIFY(viewer.editor().finishLoading());
    viewer.caretOnMark();
    QCOMPARE(viewer.caretStatus(), status);
    QTest::keyClick(&viewer.editor(), Qt::Key_Right);
    QCOMPARE(viewer.caretStatus(), afterRight);
}

QTEST_MAIN(ViewerPlacesTest)
#include "tst_viewerplaces.moc"
