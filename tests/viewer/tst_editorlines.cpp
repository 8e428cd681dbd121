/*
 * Plays scripted keys and clicks on a text editor and checks where the caret lands, what is
 * selected and which bytes a save writes. The save test keeps a file as a list of texts and line
 * ends: makeLines builds it, bytesOf turns it into bytes, press plays the keys, and a function of
 * the row makes the same change to the list, whose bytes the saved file must equal. The caret test
 * reads its position back from a copied selection. The clipboard and the temporary folder are
 * shared, so a test sets or overwrites what it relies on.
 */
#include "scan/ShownPlace.h"
#include "support/TestFiles.h"
#include "viewer/LinePieces.h"
#include "viewer/TextFileEditor.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <vector>

// Keys and clicks on the lines of a file, against the bytes saved: every line ends as it did in
// the file, whether its lines end alike (and share blocks) or not, and a long line is one line.
namespace {

// A line with its own end kept apart, so that an expected edit can move or drop an end without
// parsing bytes. The last line of a file has an empty end.
struct Line {
    QByteArray text;
    QByteArray end;
};
using Lines = std::vector<Line>;
using Edit = std::function<void(Lines&)>;
// The longest run of one line that the editor keeps in a single block. The caret rows below rely
// on the second block of a long line starting at column Piece, counted from 0.
constexpr int Piece = int(LinePieces::PieceLength);

QByteArray bytesOf(const Lines& lines)
{
    QByteArray bytes;
    for (const Line& line : lines)
        bytes.append(line.text).append(line.end);
    return bytes;
}

// `count` lines, the first `longLine` characters long when given, each ending as `ends` say in
// turn; the file ends with a line end, so the editor shows an empty last line.
Lines makeLines(int count, const QList<QByteArray>& ends, int longLine = 0)
{
    Lines lines;
    for (int i = 0; i < count; ++i) {
        QByteArray text = QByteArray("line ") + QByteArray::number(i).rightJustified(2, '0') + " alpha beta gamma";
        if (i == 0 && longLine > 0) {
            text.clear();
            // Whole words are added until the text is long enough, then the last one is cut, so
            // the length is exact. The rising numbers make nearly every stretch of the line
            // different, and a lost or doubled character shows.
            for (int word = 0; text.size() < longLine; ++word)
                text.append("w").append(QByteArray::number(word)).append(' ');
            text.truncate(longLine);
        }
        lines.push_back(Line{text, ends[i % ends.size()]});
    }
    lines.push_back(Line{});
    return lines;
}

// Keys as words: C-, S- for Ctrl and Shift, named keys, NextBlock to put the caret at the next
// block's start (a long line's next piece) and PieceEnd at the end of its own block, MenuDelete
// for Edit, Delete, ReplaceAll for Replace All of "beta" by "B" from the top, anything else typed.
void press(TextFileEditor& editor, const QString& keys)
{
    // The single letters are in here for use with Ctrl only: "C-x" is the key for Cut, while a
    // bare "x" is typed as text by the test on the word's size below.
    static const QHash<QString, Qt::Key> named{{"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Ins", Qt::Key_Insert}, {"Del", Qt::Key_Delete},
        {"Bksp", Qt::Key_Backspace}, {"Ret", Qt::Key_Return}, {"z", Qt::Key_Z}, {"c", Qt::Key_C},
        {"v", Qt::Key_V}, {"x", Qt::Key_X}, {"Tab", Qt::Key_Tab}};
    for (QString word : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("MenuDelete")) {
            editor.deleteSelection();
            continue;
        }
        if (word == QLatin1String("ReplaceAll")) {
            editor.replace(QStringLiteral("beta"), QStringLiteral("B"), SearchChoices{true, false, true, false}, true);
            continue;
        }
        if (word == QLatin1String("NextBlock") || word == QLatin1String("PieceEnd")) {
            // textCursor() gives a copy, so the moved caret has to be set back on the editor.
            // These two words go by the document's blocks on purpose: they reach a break inside a
            // long line, which the editor's own keys treat as no boundary.
            QTextCursor caret = editor.textCursor();
            caret.movePosition(word == QLatin1String("NextBlock") ? QTextCursor::NextBlock : QTextCursor::EndOfBlock);
            editor.setTextCursor(caret);
            continue;
        }
        Qt::KeyboardModifiers modifiers;
        // Takes one prefix a turn: "C-S-z" gives Ctrl and leaves "S-z", which gives Shift and
        // leaves "z". A prefix other than C counts as Shift.
        for (; word.size() > 2 && word[1] == QLatin1Char('-'); word = word.mid(2))
            modifiers |= word[0] == QLatin1Char('C') ? Qt::ControlModifier : Qt::ShiftModifier;
        if (named.contains(word) && (word.size() > 1 || modifiers))
            QTest::keyClick(&editor, named[word], modifiers);
        else
            QTest::keyClicks(&editor, word);
    }
}

} // namespace

// The edit functions travel in a column of the test data, which stores values by their meta-type.
// The macro specialises a template of Qt, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class EditorLinesTest : public QObject {
    Q_OBJECT

private slots:
    void savedLinesEndAsTheyDid_data();
    void savedLinesEndAsTheyDid();
    void caretKeysGoByTheWholeLine_data();
    void caretKeysGoByTheWholeLine();
    void tripleClickSelectsOneLine_data();
    void tripleClickSelectsOneLine();
    void hitLineCountsOnlyLineEnds();
    void homeAndEndKeepToTheRowOfALineSeparator_data();
    void homeAndEndKeepToTheRowOfALineSeparator();

private:
    // One folder for the whole run, removed when the test object goes. Rows of one test write the
    // same file name over again, so a row must write its file before it opens it.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    std::string bytesPath(const QString& name) const { return QFile::encodeName(path(name)).toStdString(); }
    void write(const QString& name, const QByteArray& bytes) const { writeTestFile(dir.path(), name, bytes); }
    QByteArray read(const QString& name) const { return readTestFile(dir.path(), name); }
};

// Crosses each kind of line end with each key script, at two file sizes, and adds scripts for one
// very long line. The edit beside a script says in terms of lines what the keys should have done,
// so one script serves for all line ends.
void EditorLinesTest::savedLinesEndAsTheyDid_data()
{
    QTest::addColumn<QList<QByteArray>>("ends");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("longLine");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Edit>("edit");
    const QList<std::pair<const char*, QList<QByteArray>>> endings{
        {"LF", {"\n"}}, {"CRLF", {"\r\n"}}, {"CR", {"\r"}}, {"mixed", {"\n", "\r\n", "\r"}}};
    const auto join = [](Lines& lines, std::size_t first) {
        lines[first].text += lines[first + 1].text;
        lines[first].end = lines[first + 1].end;
        lines.erase(lines.begin() + std::ptrdiff_t(first) + 1);
    };
    const std::vector<std::tuple<const char*, QString, Edit>> scripts{
        {"overwrite at a line end adds", "C-Home Down Down End Ins XYZ", [](Lines& l) { l[2].text += "XYZ"; }},
        {"a tab in overwrite at a line end adds", "C-Home Down Down End Ins Tab", [](Lines& l) { l[2].text += "\t"; }},
        {"typed on the last line", "C-End Up End Q", [](Lines& l) { l[l.size() - 2].text += "Q"; }},
        {"a new line ends as the line it broke", "C-End Up Up End Ret new",
            [](Lines& l) { l.insert(l.end() - 2, Line{"new", l[l.size() - 3].end}); }},
        {"pasted lines end as the line they went into", "C-Home Down C-v",
            [](Lines& l) {
                l.insert(l.begin() + 1, Line{"p", l[1].end});
                l[2].text.prepend("q");
            }},
        {"Delete at a line end joins the next line, with its end", "C-Home Down End Del",
            [join](Lines& l) { join(l, 1); }},
        {"Delete at a line end, undone", "C-Home Down End Del C-z", [](Lines&) {}},
        {"Delete at a line end, undone and done again", "C-Home Down End Del C-z C-S-z",
            [join](Lines& l) { join(l, 1); }},
        {"Backspace at a line start, undone", "C-Home Down Down Home Bksp C-z", [](Lines&) {}},
        {"two Backspaces from a line start, one undone", "C-Home Down Down Home Bksp Bksp C-z",
            [join](Lines& l) { join(l, 1); }},
        {"two Deletes from a line end, one undone", "C-Home Down End Del Del C-z", [join](Lines& l) { join(l, 1); }},
        {"Delete at a line end, typed, undone twice", "C-Home Down End Del x C-z C-z", [](Lines&) {}},
        {"Delete at a line end, typed, undone twice and redone twice", "C-Home Down End Del x C-z C-z C-S-z C-S-z",
            [join](Lines& l) {
                const qsizetype end = l[1].text.size();
                join(l, 1);
                l[1].text.insert(end, "x");
            }},
        // As in a plain editor, what is typed next joins the step that typed over the selection.
        {"typed over lines, typed on, one undone", "C-Home Down End S-Down S-Down x y C-z", [](Lines&) {}},
        {"Replace All, typed, one undone", "ReplaceAll x C-z",
            [](Lines& l) {
                // Replace All and the character typed after it are separate undo steps: one undo
                // takes back the "x" and leaves the replacements, unlike typing over a selection
                // just above.
                for (Line& line : l)
                    line.text.replace("beta", "B");
            }},
        {"a line end selected and Return typed over it", "C-Home Down Down Home S-Left Ret", [](Lines&) {}},
        {"a line end copied and pasted over itself", "C-Home Down Down Home S-Left C-c C-v", [](Lines&) {}},
        {"two whole lines deleted", "C-Home Down S-Down S-Down Del",
            [](Lines& l) { l.erase(l.begin() + 1, l.begin() + 3); }},
        {"lines deleted from a line's end", "C-Home Down End S-Down S-Down Del",
            [](Lines& l) {
                l[1].end = l[3].end;
                l.erase(l.begin() + 2, l.begin() + 4);
            }},
        {"lines deleted from a line's end by the menu", "C-Home Down End S-Down S-Down MenuDelete",
            [](Lines& l) {
                l[1].end = l[3].end;
                l.erase(l.begin() + 2, l.begin() + 4);
            }},
    };
    for (const auto& [endsName, ends] : endings) {
        for (const int lineCount : {20, 3000}) {
            for (const auto& [name, keys, edit] : scripts) {
                QTest::addRow("%s, %d lines: %s", endsName, lineCount, name) << ends << lineCount << 0 << keys << edit;
            }
        }
        // Two full pieces and 100 characters more, so the line takes three blocks and has a break
        // both before and after its middle piece.
        const int pieced = int(2 * LinePieces::PieceLength + 100);
        // Here a break inside the line must not be felt. Home and End reach the ends of the whole
        // line, a copy holds no line end, and Backspace or Delete at a break removes one
        // character, at Piece - 1 or at Piece. Overwriting at a break replaces the character
        // there, though at a real line end it adds one.
        const std::vector<std::tuple<int, const char*, QString, Edit>> wide{
            {100000, "End", "C-Home End Q", [](Lines& l) { l[0].text += "Q"; }},
            {pieced, "End", "C-Home End Q", [](Lines& l) { l[0].text += "Q"; }},
            {pieced, "Shift+Home, copy", "C-Home End S-Home C-c C-End C-v",
                [](Lines& l) { l.back().text = l[0].text; }},
            {pieced, "Home, Shift+End, cut", "C-Home NextBlock Home S-End C-x",
                [](Lines& l) { l[0].text.clear(); }},
            {pieced, "Backspace at a piece's start", "C-Home NextBlock Bksp",
                [](Lines& l) { l[0].text.remove(Piece - 1, 1); }},
            {pieced, "Delete before a piece's start", "C-Home PieceEnd Del",
                [](Lines& l) { l[0].text.remove(Piece, 1); }},
            {pieced, "overwrite before a piece's start", "C-Home PieceEnd Ins Z",
                [](Lines& l) { l[0].text[Piece] = 'Z'; }},
        };
        for (const auto& [length, name, keys, edit] : wide)
            QTest::addRow("%s, a line of %d: %s", endsName, length, name) << ends << 20 << length << keys << edit;
    }
}

void EditorLinesTest::savedLinesEndAsTheyDid()
{
    QFETCH(QList<QByteArray>, ends);
    QFETCH(int, lineCount);
    QFETCH(int, longLine);
    QFETCH(QString, keys);
    QFETCH(Edit, edit);
    const Lines lines = makeLines(lineCount, ends, longLine);
    write("lines.txt", bytesOf(lines));
    // Set anew for each row, because a row that copied or cut leaves its own text behind. Scripts
    // that paste without copying first get these two lines.
    QGuiApplication::clipboard()->setText(QStringLiteral("p\nq"));
    TextFileEditor editor;
    editor.setFileName(bytesPath("lines.txt"));
    editor.open();
    // open() can come back with part of the file still to be read. Waiting here keeps the scripts
    // apart from what the editor does with keys given during loading.
    QTRY_VERIFY(!editor.isLoading());
    press(editor, keys);
    Lines expected = lines;
    edit(expected);
    const QByteArray expectedBytes = bytesOf(expected);
    // Lines put over the same lines leave the file changed, as in a plain editor; an undo back to
    // where it was leaves it unchanged.
    const bool changesBytes = expectedBytes != bytesOf(lines);
    // Three cases: changed bytes must leave the editor modified, a script with an undo that
    // restores the bytes must leave it unmodified, and Return typed over a line end, which
    // restores the bytes without an undo, is not judged.
    if (changesBytes || keys.contains(QLatin1String("C-z")))
        QCOMPARE(editor.isModified(), changesBytes);
    editor.saveTo(bytesPath("lines.txt"));
    const QByteArray saved = read("lines.txt");
    // Finds the first byte that differs and shows 40 bytes from there, percent-encoded so that
    // line ends can be told apart: CRLF reads %0D%0A. When one text is the start of the other, the
    // place is the shorter one's length and its excerpt is empty.
    if (saved != expectedBytes) {
        qsizetype at = 0;
        while (at < saved.size() && at < expectedBytes.size() && saved[at] == expectedBytes[at])
            ++at;
        QFAIL(qPrintable(QStringLiteral("saved differs at byte %1: %2 where %3 was expected")
                             .arg(at)
                             .arg(QString::fromLatin1(saved.mid(at, 40).toPercentEncoding()),
                                 QString::fromLatin1(expectedBytes.mid(at, 40).toPercentEncoding()))));
    }
}

// A line of two pieces and a half, "w0 w1 w2 ...", and lines "line 01 alpha beta gamma"... after it.
void EditorLinesTest::caretKeysGoByTheWholeLine_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // The word the first break falls in, and the next one.
    const QByteArray wide = makeLines(1, {"\n"}, 2 * Piece + 100)[0].text;
    // The word over the first break starts after the last space at or before Piece - 1 and the
    // next word starts after the first space at or after Piece. A space right at the break would
    // give Piece or Piece + 1.
    const int wordStart = int(wide.lastIndexOf(' ', Piece - 1)) + 1;
    const int nextWord = int(wide.indexOf(' ', Piece)) + 1;
    // Guards the two Ctrl rows: unless the word has characters on both sides of the break, they
    // would pass without crossing it.
    QVERIFY(wordStart < Piece - 1 && nextWord > Piece + 1);
    QTest::newRow("Down from the second piece: the next line") << "C-Home NextBlock Down" << 1 << 24;
    QTest::newRow("Up from the line below: the first piece") << "C-Home Down End Up" << 0 << 24;
    // The column has to be remembered over the short line: Down stops at its column 24, yet Up
    // goes back to the end of the long line and not to its column 24.
    QTest::newRow("End, Down to the line below and back") << "C-Home End Down Up" << 0 << 2 * Piece + 100;
    QTest::newRow("Left over a break") << "C-Home NextBlock Left" << 0 << Piece - 1;
    QTest::newRow("Right over a break") << "C-Home PieceEnd Right" << 0 << Piece + 1;
    // Left is repeated until the caret is at the word's start, in the first piece. Ctrl+Right from
    // there must go on to the next word and not stop at Piece.
    QTest::newRow("Ctrl+Right through a word over a break")
        << QStringLiteral("C-Home NextBlock") + QStringLiteral(" Left").repeated(Piece - wordStart) + QStringLiteral(" C-Right")
        << 0 << nextWord;
    QTest::newRow("Ctrl+Left through a word over a break")
        << QStringLiteral("C-Home NextBlock") + QStringLiteral(" Right").repeated(nextWord - Piece) + QStringLiteral(" C-Left")
        << 0 << wordStart;
}

void EditorLinesTest::caretKeysGoByTheWholeLine()
{
    QFETCH(QString, keys);
    QFETCH(int, line);
    QFETCH(int, column);
    write("wide.txt", bytesOf(makeLines(5, {"\n"}, 2 * Piece + 100)));
    TextFileEditor editor;
    editor.resize(500, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setFileName(bytesPath("wide.txt"));
    editor.open();
    // Selecting back to the start of the file and copying turns the caret's place into text.
    // Asking the cursor for its block would count pieces of the long line as lines of their own.
    press(editor, keys + QStringLiteral(" C-S-Home"));
    editor.copySelection();
    const QString before = QGuiApplication::clipboard()->text();
    QCOMPARE(int(before.count(QLatin1Char('\n'))), line);
    QCOMPARE(int(before.size() - before.lastIndexOf(QLatin1Char('\n')) - 1), column);
}

void EditorLinesTest::tripleClickSelectsOneLine_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<bool>("mixed");
    QTest::newRow("lines that share blocks") << QByteArray("\n") << false;
    QTest::newRow("a block a line") << QByteArray("\r\n") << true;
}

void EditorLinesTest::tripleClickSelectsOneLine()
{
    QFETCH(QByteArray, end);
    QFETCH(bool, mixed);
    const Lines lines = makeLines(20, mixed ? QList<QByteArray>{end, "\n"} : QList<QByteArray>{end});
    write("click.txt", bytesOf(lines));
    TextFileEditor editor;
    editor.resize(500, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setFileName(bytesPath("click.txt"));
    editor.open();
    QTextCursor third(editor.document());
    // Two texts of 24 characters, two line ends and 10 more make position 60, inside "alpha" of
    // the third line. A line end counts as one position even where the file has CRLF.
    third.setPosition(int(lines[0].text.size() + lines[1].text.size()) + 2 + 10);
    const QPoint point = editor.cursorRect(third).center();
    // A click at the same place soon after a double click is what Qt takes for a triple click, so
    // nothing may delay the second call.
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, point);
    // Cleared so that a copy of nothing cannot pass by leaving an older text in place.
    QGuiApplication::clipboard()->clear();
    editor.copySelection();
    // As a plain editor selects its block: the line and its end, the caret on the next line.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(lines[2].text) + QLatin1Char('\n'));
}

// A hit on the second line of a file that holds U+2028 as a character.
void EditorLinesTest::hitLineCountsOnlyLineEnds()
{
    // The literal is split because the "b" would otherwise be read as a further hex digit of the
    // escape before it.
    write("separator.txt", "a\xE2\x80\xA8"
                           "b\nneedle here\n");
    TextFileEditor editor;
    editor.setFileName(bytesPath("separator.txt"));
    editor.open();
    editor.selectPlace(ShownPlace{2, 0, 6});
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("needle"));
}

void EditorLinesTest::homeAndEndKeepToTheRowOfALineSeparator_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("saved");
    // The expected texts show where the keys stopped. End stays before the separator, so "Q" lands
    // after "a", and Home on the second row stops right after it. This differs from a break in a
    // long line, which Home and End pass over.
    QTest::newRow("End on the first row") << "End Q" << QStringLiteral("aQ\u2028bc\nnext\n");
    QTest::newRow("Home on the second row") << "Down End Home Q" << QStringLiteral("a\u2028Qbc\nnext\n");
    QTest::newRow("Shift+Home from the first row's end") << "End S-Home Del" << QStringLiteral("\u2028bc\nnext\n");
    QTest::newRow("Shift+End from the second row's start") << "Down Home S-End Del" << QStringLiteral("a\u2028\nnext\n");
}

// A file that holds U+2028 as a character of a line, which Qt lays out as two rows.
void EditorLinesTest::homeAndEndKeepToTheRowOfALineSeparator()
{
    QFETCH(QString, keys);
    QFETCH(QString, saved);
    write("rows.txt", QStringLiteral("a\u2028bc\nnext\n").toUtf8());
    TextFileEditor editor;
    editor.resize(500, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setFileName(bytesPath("rows.txt"));
    editor.open();
    press(editor, keys);
    editor.saveTo(bytesPath("rows.txt"));
    QCOMPARE(QString::fromUtf8(read("rows.txt")), saved);
}

QTEST_MAIN(EditorLinesTest)
#include "tst_editorlines.moc"
