/*
 * Checks an editor for text files against real files on disk: the exact bytes it writes back, the
 * encodings and line ends it keeps, and the files it refuses. A typical test writes bytes into a
 * shared temporary directory, sets the file name, opens it, edits, saves and compares the bytes
 * read back. Big files come in by parts, so many tests first make sure the load is still going on
 * and then check that a key, search or save waits for what it needs. The saving tests also look at
 * owner, mode, inode and leftover files, some of them with the help of child processes. Shown text
 * is read through the clipboard, because the document's blocks do not correspond to lines.
 */
#include "support/FileSizeLimit.h"
#include "support/TemporaryDirectory.h"
#include "support/TestFiles.h"
#include "support/WriteProtectedDirectory.h"
#include "viewer/LinePieces.h"
#include "viewer/TextFileBytes.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TextFileError.h"

#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The text's UTF-16 code units as bytes, after the byte-order mark of that order when marked.
QByteArray utf16(QStringView text, bool bigEndian, bool marked = true)
{
    // Each code unit gives two bytes, so U+20AC becomes 20 AC in big-endian order and AC 20 in
    // little-endian order. A character beyond 16 bits is already two units in the view and needs
    // no case of its own.
    QByteArray bytes;
    if (marked)
        bytes.append(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

} // namespace

class TextFileEditorTest : public QObject {
    Q_OBJECT

private slots:
    void unchangedFileIsWrittenBackByteForByte_data();
    void unchangedFileIsWrittenBackByteForByte();
    void editsKeepEncodingAndLineEnds_data();
    void editsKeepEncodingAndLineEnds();
    void utf16LineEndIsNotSplitByAPart();
    void reopenedInAnEncodingIsWrittenInIt_data();
    void reopenedInAnEncodingIsWrittenInIt();
    void reopenRefusesBytesNotTextInTheEncoding();
    void failedWriteLeavesTheOldFileAndTheMark();
    void refusesWhatCannotBeReadOrWritten();
    void linkIsWrittenThroughAndPermissionsKept();
    void anotherOwnersFileKeepsOwnerGroupAndMode();
    void fileWithoutWriteBitsIsRefused();
    void sharedFileOfAnotherOwnerStaysTheirs();
    void fileIsWrittenInPlaceWhereItMustBe_data();
    void fileIsWrittenInPlaceWhereItMustBe();
    void inPlaceSaveWithNowhereToKeepTheOldContentIsRefused();
    void killedSaveLeavesNoTemporary();
    void sameNameChangesNothing();
    void longFileIsShownFirstAndCompletedWhenNeeded_data();
    void longFileIsShownFirstAndCompletedWhenNeeded();
    void caretKeysMoveWhileTheFileLoads_data();
    void caretKeysMoveWhileTheFileLoads();
    void cancelledWaitDropsTheCommand();
    void keysGivenWhileTheFileLoadsFollowInOrder();
    void firstOccurrenceIsSelectedWhenItComesIn();
    void longLineIsEditedInPiecesAndWrittenWhole();
    void search_data();
    void search();
    void ignoringCaseFoldsAsQtCompares_data();
    void ignoringCaseFoldsAsQtCompares();
    void replace_data();
    void replace();
    void replaceAllRunsTheEventsAndStops_data();
    void replaceAllRunsTheEventsAndStops();
    void fontNameMustBeAnInstalledFixedPitchFamily();

private:
    // Qt Test runs all the slots on one object, so this directory is shared by every test and
    // every data row. A file left by one of them is still there for the next, which is why names
    // differ, are written anew or are unlinked at the end.
    QTemporaryDir dir;
    // A file of 500,001 lines, "line 0" to "line 499999" and "last", which loads in parts.
    void writeLongFile(const QString& name) const
    {
        QByteArray bytes;
        for (int line = 0; line < LongFileLines; ++line)
            bytes.append("line ").append(QByteArray::number(line)).append('\n');
        write(name, bytes.append("last"));
    }
    static constexpr int LongFileLines = 1000000;
    // The text from `start` to `end` as Copy gives it: lines end with a line feed.
    static QString copied(TextFileEditor& editor, int start, int end)
    {
        // The editor's own copy command is used because a block can hold several lines or just a
        // piece of one, so the document's breaks say nothing about the file's lines. The clipboard
        // is emptied first, so that a copy that does nothing cannot pass with older text. The
        // caret is put back afterwards, but what was on the clipboard is lost.
        const QTextCursor kept = editor.textCursor();
        QTextCursor range(editor.document());
        range.setPosition(start);
        range.setPosition(end, QTextCursor::KeepAnchor);
        editor.setTextCursor(range);
        QGuiApplication::clipboard()->clear();
        editor.copySelection();
        editor.setTextCursor(kept);
        return QGuiApplication::clipboard()->text();
    }
    static QStringList shownLines(TextFileEditor& editor)
    {
        // characterCount() includes the separator that ends the last block, so the last valid
        // position is one less. A text that ends with a line end gives an empty last entry: "a\n"
        // is shown as "a" and "".
        return copied(editor, 0, editor.document()->characterCount() - 1).split(QLatin1Char('\n'));
    }
    static int caretLine(TextFileEditor& editor)
    {
        // Counts the line feeds before the caret, so the first line is 0. A block number would be
        // wrong wherever lines are grouped in a block or cut into pieces.
        return int(copied(editor, 0, editor.textCursor().position()).count(QLatin1Char('\n')));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    std::string bytesPath(const QString& name) const { return QFile::encodeName(path(name)).toStdString(); }
    void write(const QString& name, const QByteArray& bytes) const { writeTestFile(dir.path(), name, bytes); }
    struct stat statusOf(const QString& name) const
    {
        struct stat status {};
        ::stat(bytesPath(name).c_str(), &status);
        return status;
    }
    // Opens the file, puts `typed` at its start and saves it under its own name.
    void editAndSave(TextFileEditor& editor, const QString& name, const QString& typed) const
    {
        // A TextFileError from any of these steps goes on to the caller; the tests of refused
        // saves catch it around this call. The text goes before the old content, so "new " and
        // "old\n" are saved as "new old\n".
        editor.setFileName(bytesPath(name));
        editor.open();
        editor.moveCursor(QTextCursor::Start);
        editor.insertPlainText(typed);
        editor.saveTo(bytesPath(name));
    }
    QByteArray read(const QString& name) const { return readTestFile(dir.path(), name); }
};

void TextFileEditorTest::unchangedFileIsWrittenBackByteForByte_data()
{
    // The first line shown tells which way the bytes were read, and the bytes written afterwards
    // tell whether anything was lost. Rows with bytes that are not valid UTF-8 expect one
    // character for each byte, as Latin-1 gives, since that can be written back exactly.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shownFirstLine");
    QTest::newRow("LF") << QByteArray("one\ntwo\n") << "one";
    QTest::newRow("CRLF") << QByteArray("one\r\ntwo\r\n") << "one";
    QTest::newRow("CR only") << QByteArray("one\rtwo\r") << "one";
    QTest::newRow("mixed, CR before CRLF") << QByteArray("a\r\nb\nc\rd\r\r\ne\n\n") << "a";
    QTest::newRow("no final line end") << QByteArray("one\ntwo") << "one";
    QTest::newRow("empty") << QByteArray() << "";
    // The length is given because the zeros would otherwise end the array early. Eight bytes take
    // in the literal's own terminating zero, so the content ends with a zero byte after its last
    // line feed.
    QTest::newRow("zero bytes") << QByteArray("a\0b\n\0\0\n", 8) << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("invalid UTF-8") << QByteArray("ok \xC3\x28 \xFF\xFE end\n") << QString::fromLatin1("ok \xC3\x28 \xFF\xFE end");
    QTest::newRow("Latin-1, no-break space") << QByteArray("caf\xE9\xA0x\n") << QString::fromLatin1("caf\xE9\xA0x");
    QTest::newRow("UTF-8 accents") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC\n") << QString::fromUtf8("café €");
    // The mark is not part of the text shown, but it has to be there again in the file written.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFhead\r\nline\r\n") << "head";
    // A text document takes U+2029 as the end of a block, so it cannot stand in the text as a
    // character. The UTF-8 file is shown as Latin-1 instead, where its three bytes are three
    // ordinary characters.
    QTest::newRow("paragraph separator in UTF-8") << QByteArray("a\xE2\x80\xA9z\n") << QString::fromLatin1("a\xE2\x80\xA9z");
    QTest::newRow("line separator in UTF-8, a character") << QByteArray("a\xE2\x80\xA8z\nb\n") << QString::fromUtf8("a\xE2\x80\xA8z");
    // Just the first mark is taken off. The second is a character of the text, U+FEFF, and is
    // shown as one.
    QTest::newRow("a byte-order mark after the first") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\n") << QString(QChar(0xFEFF)).append(u'x');
    // C0 AF is a two-byte spelling of "/". A reader that accepted it would write the single byte
    // 2F back, so it has to count as invalid UTF-8.
    QTest::newRow("overlong UTF-8") << QByteArray("\xC0\xAF\n") << QString::fromLatin1("\xC0\xAF");
    QTest::newRow("UTF-16 surrogate in UTF-8") << QByteArray("\xED\xA0\x80\n") << QString::fromLatin1("\xED\xA0\x80");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80\n") << QString::fromLatin1("\xF4\x90\x80\x80");
    // E2 82 begins a sequence of three bytes whose last one is absent. The end of the file must
    // make it invalid, not leave it waiting for more.
    QTest::newRow("cut-off sequence at the end") << QByteArray("ab\xE2\x82") << QString::fromLatin1("ab\xE2\x82");
    QTest::newRow("line of 40,000 characters, shown in pieces") << QByteArray(40000, 'x').append('\n') << QString(40000, u'x');
    QTest::newRow("long line, mixed ends") << QByteArray(9000, 'y').append("\r\nz\n") << QString(9000, u'y');
    // The 4,096th character of the line is the second half of a pair.
    QTest::newRow("long line of surrogate pairs") << QByteArray("a").append(QByteArray("\xF0\x9F\x98\x80").repeated(3000)).append('\n')
                                                  << QString::fromUtf8(QByteArray("a").append(QByteArray("\xF0\x9F\x98\x80").repeated(3000)));
    QTest::newRow("UTF-16 LE, ASCII, CRLF") << utf16(u"one\r\ntwo\r\n", false) << "one";
    QTest::newRow("UTF-16 BE, not ASCII") << utf16(u"caf\u00E9 \u20AC \U0001F600\n", true) << QString::fromUtf8("café € \xF0\x9F\x98\x80");
    // The 7F is half a code unit and cannot be shown. It has to be kept apart from the text and
    // put back as the last byte.
    QTest::newRow("UTF-16 LE, odd byte at the end") << utf16(u"odd\n", false).append('\x7F') << "odd";
    QTest::newRow("UTF-16 BE, mark only") << utf16(u"", true) << "";
    // The literals are split because a hex escape takes in every hex digit that follows: without
    // the break, the letter b would become part of the escape. The unpaired halves must come back
    // as they are and not as replacement characters.
    QTest::newRow("UTF-16 LE, lone surrogates") << utf16(u"a\xD800"
                                                         u"b\xDC00\n",
        false) << QString::fromUtf16(u"a\xD800"
                                     u"b\xDC00");
    QTest::newRow("UTF-16 LE, line separator") << utf16(u"a\u2028b\nc", false) << QString::fromUtf16(u"a\u2028b");
    // A paragraph separator would become a break of the document: a non-character stands in.
    QTest::newRow("UTF-16 LE mark, paragraph separator") << utf16(u"a\u2029\uFDD0\uFDD1\n", false) << QString::fromUtf16(u"a\uFDD2\uFDD3\uFDD4");
    // A file that holds a stand-in itself keeps its bytes as Latin-1.
    QTest::newRow("UTF-16 LE mark, a stand-in") << utf16(u"a\uFDD2", false) << QString::fromLatin1("\xFF\xFE"
                                                                                                   "a\0\xD2\xFD",
        6);
    // Loaded in parts of 4 MB: the first part ends inside a surrogate pair, which the next completes.
    QTest::newRow("UTF-16 LE in parts, a pair at the edge") << utf16(QString::fromUtf16(u"a\U0001F600\r\n").repeated(500000), false) << QString::fromUtf16(u"a\U0001F600");
    // The long line comes after a thousand short ones here, so its pieces do not begin at the
    // start of the file as they do in the rows above.
    QTest::newRow("short lines, then a long one") << QByteArray("ab\r\n").repeated(1000).append(QByteArray(5000, 'w')).append("\r\n")
                                                  << "ab";
}

void TextFileEditorTest::unchangedFileIsWrittenBackByteForByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shownFirstLine);
    write("in.txt", bytes);
    TextFileEditor editor;
    editor.setFileName(bytesPath("in.txt"));
    editor.open();
    QVERIFY(editor.isOpen());
    QVERIFY(!editor.isModified());
    QCOMPARE(shownLines(editor).front(), shownFirstLine);
    // Saved under another name, so the comparison shows that every byte was really written. Had
    // the save gone to in.txt, one that did nothing would pass as well.
    editor.saveTo(bytesPath("out.txt"));
    QCOMPARE(read("out.txt"), bytes);
}

void TextFileEditorTest::editsKeepEncodingAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");
    // Positions count characters of the shown text, not bytes: 4 is after the accented letter,
    // which takes two bytes here and one byte in the Latin-1 row below.
    QTest::newRow("UTF-8 stays UTF-8") << QByteArray("caf\xC3\xA9\n") << 4 << QString::fromUtf8("ü") << QByteArray("caf\xC3\xA9\xC3\xBC\n");
    QTest::newRow("Latin-1 stays Latin-1") << QByteArray("caf\xE9\n") << 4 << QString::fromUtf8("ü") << QByteArray("caf\xE9\xFC\n");
    QTest::newRow("UTF-16 LE stays UTF-16 LE") << utf16(u"caf\u00E9\r\n", false) << 4 << QString::fromUtf8("€") << utf16(u"caf\u00E9\u20AC\r\n", false);
    // The typed line feed is only a break in the document. On saving it takes the file's own line
    // end, here CR and LF as two units in big-endian order.
    QTest::newRow("UTF-16 BE, a new line") << utf16(u"ab\r\ncd", true) << 1 << "\n"
                                           << utf16(u"a\r\nb\r\ncd", true);
    // The "c" is typed at the end of the text, yet the odd byte still comes after it: it belongs
    // to the end of the file and not to the place after "b".
    QTest::newRow("UTF-16 LE, odd byte kept at the end") << utf16(u"ab", false).append('\x01') << 2 << "c" << utf16(u"abc", false).append('\x01');
    QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF"
                                                   "ab\n")
                                     << 0 << "x" << QByteArray("\xEF\xBB\xBF"
                                                               "xab\n");
    QTest::newRow("new line in a CRLF file") << QByteArray("ab\r\ncd\r\n") << 1 << "\n"
                                             << QByteArray("a\r\nb\r\ncd\r\n");
    QTest::newRow("new line in a CR file") << QByteArray("ab\rcd") << 1 << "\n"
                                           << QByteArray("a\rb\rcd");
    // With mixed ends there is no single one to give to a new break. A line end counts as one
    // position, so 4 lies between "c" and "d"; that line ended in a line feed, and both halves end
    // in one afterwards.
    QTest::newRow("mixed: both parts of a broken line end as it did")
        << QByteArray("ab\r\ncd\nef\r") << 4 << "\n"
        << QByteArray("ab\r\nc\nd\nef\r");
    // The edit touches the first line alone. The CRLF and the CR further down must still be
    // written as they were and not be made alike.
    QTest::newRow("mixed: lines far from the edit keep theirs")
        << QByteArray("ab\ncd\r\nef\rgh") << 0 << "x" << QByteArray("xab\ncd\r\nef\rgh");
}

void TextFileEditorTest::editsKeepEncodingAndLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    write("edit.txt", bytes);
    TextFileEditor editor;
    editor.setFileName(bytesPath("edit.txt"));
    editor.open();
    QTextCursor caret(editor.document());
    caret.setPosition(position);
    editor.setTextCursor(caret);
    editor.insertPlainText(typed);
    // The mark is checked on both sides of the save: the edit has to set it, and the save has to
    // clear it again.
    QVERIFY(editor.isModified());
    editor.saveTo(bytesPath("edit.txt"));
    QCOMPARE(read("edit.txt"), saved);
    QVERIFY(!editor.isModified());
}

// Mixed line ends load in parts of 1 MB; the first part would end between a CR and its LF.
void TextFileEditorTest::utf16LineEndIsNotSplitByAPart()
{
    // The lone LF in "xy\n" makes the line ends mixed. Every line takes 6 bytes, so 1,048,576
    // bytes of text are 174,762 lines and 4 bytes more, which are the next "a" and its CR. The LF
    // would then begin the second part.
    constexpr int Lines = 400000;
    write("parts.txt", utf16(QStringLiteral("xy\n") + QStringLiteral("a\r\n").repeated(Lines), true));
    TextFileEditor editor;
    editor.setFileName(bytesPath("parts.txt"));
    editor.open();
    QVERIFY(editor.isLoading());
    QVERIFY(editor.finishLoading());
    const QStringList lines = shownLines(editor);
    // The lines are "xy", the 400,000 lines of "a" and the empty one after the final line end. A
    // CRLF cut in two would count as two line ends and leave one more empty line, which both this
    // count and the next would show.
    QCOMPARE(lines.size(), Lines + 2);
    QCOMPARE(lines.count(QString()), 1);
}

void TextFileEditorTest::reopenedInAnEncodingIsWrittenInIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");
    // Byte 80 is the euro sign in this encoding and a control character in Latin-1, so the text
    // shown tells the two apart. The typed quotation mark has to be saved as its single byte 93.
    QTest::newRow("Windows-1252") << QByteArray("\x80 caf\xE9\r\n") << int(TextEncoding::Windows1252)
                                  << QString::fromUtf8("€ café") << QString::fromUtf8("\xE2\x80\x9C")
                                  << QByteArray("\x93\x80 caf\xE9\r\n");
    QTest::newRow("KOI8-R") << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4\n") << int(TextEncoding::Koi8R)
                            << QString::fromUtf8("Привет") << QString::fromUtf8("я")
                            << QByteArray("\xD1\xF0\xD2\xC9\xD7\xC5\xD4\n");
    QTest::newRow("ISO-8859-15") << QByteArray("\xA4\n") << int(TextEncoding::Iso8859_15) << QString::fromUtf8("€")
                                 << QString::fromUtf8("œ") << QByteArray("\xBD\xA4\n");
    QTest::newRow("Windows-1251") << QByteArray("\xCC\xE8\xF0\n") << int(TextEncoding::Windows1251)
                                  << QString::fromUtf8("Мир") << "x" << QByteArray("x\xCC\xE8\xF0\n");
    QTest::newRow("Shift-JIS") << QByteArray("\x82\xA0\x93\xFA\n") << int(TextEncoding::ShiftJis)
                               << QString::fromUtf8("あ日") << QString::fromUtf8("本") << QByteArray("\x96\x7B\x82\xA0\x93\xFA\n");
    // The typed character lies beyond 16 bits. It is two units in the document but has to be
    // written as one sequence of four bytes.
    QTest::newRow("GB18030") << QByteArray("\xC4\xE3\xBA\xC3\n") << int(TextEncoding::Gb18030)
                             << QString::fromUtf8("你好") << QString::fromUtf8("\xF0\x9F\x98\x80")
                             << QByteArray("\x94\x39\xFC\x36\xC4\xE3\xBA\xC3\n");
    // Without a mark the encoding is known only from the choice. No mark may be added on saving,
    // either.
    QTest::newRow("UTF-16 BE without a mark") << QByteArray("\0h\0i\0\n", 6) << int(TextEncoding::Utf16Be) << "hi"
                                              << "x" << QByteArray("\0x\0h\0i\0\n", 8);
    // The chosen order wins over the mark. Read in little-endian order, FE FF is U+FFFE and 00 68
    // is U+6800, and since the mark is now a character, the typed "x" goes in front of it.
    QTest::newRow("UTF-16 LE, a BE mark is a character") << utf16(u"hi", true) << int(TextEncoding::Utf16Le)
                                                         << QString(QChar(0xFFFE)) + QChar(0x6800) + QChar(0x6900) << "x"
                                                         << QByteArray("x\0", 2).append(utf16(u"hi", true));
    QTest::newRow("Latin-1 of UTF-8") << QByteArray("caf\xC3\xA9\n") << int(TextEncoding::Latin1)
                                      << QString::fromLatin1("caf\xC3\xA9") << "x" << QByteArray("xcaf\xC3\xA9\n");
}

// The bytes come back unchanged, and an edit is written in the encoding chosen.
void TextFileEditorTest::reopenedInAnEncodingIsWrittenInIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    write("chosen.txt", bytes);
    TextFileEditor editor;
    editor.setFileName(bytesPath("chosen.txt"));
    editor.open();
    editor.reopenAs(TextEncoding(encoding));
    QCOMPARE(int(editor.textFormat().encoding), encoding);
    QCOMPARE(shownLines(editor).front(), shown);
    // Saved before the edit, to show that reading in the chosen encoding and writing back lose
    // nothing. A difference in the second save can then only come from the typed text.
    editor.saveTo(bytesPath("unchanged.txt"));
    QCOMPARE(read("unchanged.txt"), bytes);
    editor.moveCursor(QTextCursor::Start);
    editor.insertPlainText(typed);
    editor.saveTo(bytesPath("chosen.txt"));
    QCOMPARE(read("chosen.txt"), saved);
}

void TextFileEditorTest::reopenRefusesBytesNotTextInTheEncoding()
{
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {QByteArray("caf\xE9\n"), TextEncoding::Utf8},
        {QByteArray("\x82\n"), TextEncoding::ShiftJis},
        {QByteArray("ab\x81"), TextEncoding::Gb18030}, // cut off
        {utf16(u"\uFDD3", false), TextEncoding::Utf16Le},
    };
    for (const Case& refused : cases) {
        write("refused.txt", refused.bytes);
        TextFileEditor editor;
        editor.setFileName(bytesPath("refused.txt"));
        editor.open();
        // The edit is made before the refused call, so that losing it would show. A refusal has to
        // leave the text, the modified mark and the encoding as they were.
        editor.insertPlainText("kept");
        const TextEncoding before = editor.textFormat().encoding;
        QString message;
        try {
            editor.reopenAs(refused.encoding);
        } catch (const TextFileError& error) {
            message = QString::fromLocal8Bit(error.what());
        }
        const QString name = encodingName(refused.encoding);
        QCOMPARE(message, "Cannot open file " + path("refused.txt") + " as " + name + ": its bytes are not " + name + " text that can be written back as it is");
        QVERIFY(editor.isModified());
        QVERIFY(editor.toPlainText().startsWith("kept"));
        QCOMPARE(int(editor.textFormat().encoding), int(before));
    }
}

void TextFileEditorTest::failedWriteLeavesTheOldFileAndTheMark()
{
    // A file size limit fails the write part way, as a full disk would, also for root.
    write("old.txt", "old text\n");
    // The text grows to 20,009 bytes, well over the limit of 4,096 set below, so the write is
    // bound to fail after it has begun.
    TextFileEditor editor;
    editor.setFileName(bytesPath("old.txt"));
    editor.open();
    editor.insertPlainText(QString(20000, u'n'));
    bool thrown = false;
    {
        // The limit has a block of its own so that its object is gone before the checks below run.
        const FileSizeLimit limit(4096);
        try {
            editor.saveTo(bytesPath("old.txt"));
        } catch (const TextFileError& error) {
            thrown = QString::fromLocal8Bit(error.what()).contains(path("old.txt"));
        }
    }
    QVERIFY(thrown);
    QCOMPARE(read("old.txt"), QByteArray("old text\n"));
    QVERIFY(editor.isModified());
    // Hidden files are listed too, so a temporary left beside the old file would make this two.
    // The filter is needed because other tests keep their files in the same directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("old.txt").size(), 1);
}

void TextFileEditorTest::refusesWhatCannotBeReadOrWritten()
{
    write("keep.txt", "kept\n");
    TextFileEditor editor;
    editor.setFileName(bytesPath("keep.txt"));
    editor.open();
    // Closes the editor, then tries the name and gives back the error's text, or an empty string
    // when the file opened. Closing first means that nothing of the file before can be taken for
    // the result of this attempt.
    const auto opening = [&editor](const std::string& name) {
        editor.close();
        editor.setFileName(name);
        try {
            editor.open();
        } catch (const TextFileError& error) {
            return QString::fromLocal8Bit(error.what());
        }
        return QString();
    };
    QVERIFY(opening(bytesPath("gone.txt")).contains("No such file or directory"));
    QVERIFY(!editor.isOpen());
    QCOMPARE(editor.document()->toPlainText(), QString());
    QVERIFY(opening(dir.path().toStdString()).contains("not a regular file"));
    ::mkfifo(bytesPath("fifo").c_str(), 0600);
    // Opening a FIFO for reading waits until some process writes to it. The kind of file has to be
    // found out without such a wait, or this test would hang.
    QVERIFY(opening(bytesPath("fifo")).contains("not a regular file"));
    {
        QFile huge(path("huge.txt"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // This is 2,147,483,648 bytes, one more than a signed 32-bit number can hold.
        QVERIFY(huge.resize(qint64(1) << 31)); // sparse: no disk space
    }
    QVERIFY(opening(bytesPath("huge.txt")).contains("smaller than 2 GB"));
    // After a failed read the empty editor is never written over the file.
    editor.setFileName(bytesPath("keep.txt"));
    // The name is set again but the file has not been opened, so the editor holds nothing that
    // belongs to it. Saving here has to throw instead of emptying the file.
    QVERIFY_THROWS_EXCEPTION(TextFileError, editor.saveTo(bytesPath("keep.txt")));
    QCOMPARE(read("keep.txt"), QByteArray("kept\n"));
    editor.open();
    editor.saveTo("");
    QCOMPARE(read("keep.txt"), QByteArray("kept\n"));
}

void TextFileEditorTest::linkIsWrittenThroughAndPermissionsKept()
{
    write("target.txt", "before\n");
    ::chmod(bytesPath("target.txt").c_str(), 0640);
    QVERIFY(QFile::link(path("target.txt"), path("link.txt")));
    TextFileEditor editor;
    editor.setFileName(bytesPath("link.txt"));
    editor.open();
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText("after");
    editor.saveTo(bytesPath("link.txt"));
    // A save that put a new file in the place of the name given would turn the link into an
    // ordinary file and leave the target old. The new content and the old mode are therefore
    // looked for at the target.
    QVERIFY(QFileInfo(path("link.txt")).isSymLink());
    QCOMPARE(read("target.txt"), QByteArray("before\nafter"));
    struct stat status {};
    ::stat(bytesPath("target.txt").c_str(), &status);
    QCOMPARE(int(status.st_mode & 0777), 0640);
}

void TextFileEditorTest::anotherOwnersFileKeepsOwnerGroupAndMode()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another owner");
    // A file newly made by root would belong to root, so replacing the old one without giving the
    // owner and group back would show. Mode 0604 is an unlikely default, since it gives others
    // more than the group.
    write("nobody.txt", "old\n");
    QCOMPARE(::chown(bytesPath("nobody.txt").c_str(), 65534, 65534), 0);
    QCOMPARE(::chmod(bytesPath("nobody.txt").c_str(), 0604), 0);
    TextFileEditor editor;
    editAndSave(editor, "nobody.txt", "new ");
    QCOMPARE(read("nobody.txt"), QByteArray("new old\n"));
    const struct stat status = statusOf("nobody.txt");
    QCOMPARE(status.st_uid, uid_t(65534));
    QCOMPARE(status.st_gid, gid_t(65534));
    // The mask takes in the set-user, set-group and sticky bits as well, so none of them may
    // appear through the save.
    QCOMPARE(int(status.st_mode & 07777), 0604);
}

void TextFileEditorTest::fileWithoutWriteBitsIsRefused()
{
    // Also for root, whom the system lets write it.
    write("readonly.txt", "old\n");
    QCOMPARE(::chmod(bytesPath("readonly.txt").c_str(), 0444), 0);
    TextFileEditor editor;
    QString message;
    try {
        editAndSave(editor, "readonly.txt", "new ");
    } catch (const TextFileError& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    QCOMPARE(message, "Cannot write file " + path("readonly.txt") + ": Permission denied");
    QCOMPARE(read("readonly.txt"), QByteArray("old\n"));
    QCOMPARE(int(statusOf("readonly.txt").st_mode & 07777), 0444);
    // The mark shows that opening and editing worked and that it was the save that was refused.
    // The text is still there to be saved under another name.
    QVERIFY(editor.isModified());
}

void TextFileEditorTest::sharedFileOfAnotherOwnerStaysTheirs()
{
    if (::geteuid() != 0)
        QSKIP("only root can make a file of another owner for an ordinary user to save");
    // A file others may write, in a folder others may write, saved by "nobody".
    const TemporaryDirectory shared("shared");
    // The shared test directory will not do here: QTemporaryDir gives access to its owner alone,
    // and the child below runs as another user who has to reach the file.
    QCOMPARE(::chmod(shared.path().c_str(), 0777), 0);
    const std::string file = (shared.path() / "shared.txt").string();
    {
        QFile created(QString::fromStdString(file));
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.write("old\n");
    }
    QCOMPARE(::chmod(file.c_str(), 0666), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. The child's exit code tells the outcomes apart: 2 when it could not change
        // user, 1 when the save was refused, 0 when it was written.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        // Written in place, its content is kept first in a state folder of the saving user's own.
        ::setenv("XDG_STATE_HOME", (shared.path() / "nobody's state").c_str(), 1);
        try {
            // The child writes without an editor and leaves by _exit in every case. An ordinary
            // exit would also run the cleanup that belongs to the test process it was copied from.
            TextFileBytes::write(file, "new\n");
        } catch (const TextFileError&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    struct stat after {};
    QCOMPARE(::stat(file.c_str(), &after), 0);
    // A file replaced by the child would now belong to 65534. Root as the owner shows that the
    // same file was written over.
    QCOMPARE(after.st_uid, uid_t(0));
    QCOMPARE(int(after.st_mode & 07777), 0666);
    QFile written(QString::fromStdString(file));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("new\n"));
}

void TextFileEditorTest::fileIsWrittenInPlaceWhereItMustBe_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("a second hard link") << false;
    QTest::newRow("a folder where no file can be made") << true;
}

void TextFileEditorTest::fileIsWrittenInPlaceWhereItMustBe()
{
    QFETCH(bool, readOnlyFolder);
    QVERIFY(QDir(dir.path()).mkpath("place"));
    write("place/f.txt", "old text\n");
    // Replacing f.txt by a new file would leave this second name with the old content. The link is
    // made outside "place", so the listing of that folder below still has to show f.txt alone.
    QCOMPARE(::link(bytesPath("place/f.txt").c_str(), bytesPath("other link.txt").c_str()), 0);
    const ino_t inode = statusOf("place/f.txt").st_ino;
    {
        std::optional<WriteProtectedDirectory> protection;
        if (readOnlyFolder) {
            // The second link is taken away, so that the folder is the only reason left for
            // writing in place.
            QCOMPARE(::unlink(bytesPath("other link.txt").c_str()), 0);
            // Held in an optional that ends with this block, so the folder can be changed again
            // afterwards and when the test is left early by a skip or a failed check.
            protection.emplace(bytesPath("place"));
            if (!protection->holds())
                QSKIP("no way to keep root from making files in a folder here");
        }
        TextFileEditor editor;
        editAndSave(editor, "place/f.txt", "new ");
        QVERIFY(!editor.isModified());
    }
    QCOMPARE(read("place/f.txt"), QByteArray("new old text\n"));
    // The same inode means that the file itself was written over. Equal content alone would not
    // tell this from a replacement.
    QCOMPARE(statusOf("place/f.txt").st_ino, inode);
    if (!readOnlyFolder)
        QCOMPARE(read("other link.txt"), QByteArray("new old text\n"));
    QCOMPARE(QDir(path("place")).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
    ::unlink(bytesPath("other link.txt").c_str());
}

// Written in place, the file would be torn by a crash with its old content kept nowhere.
void TextFileEditorTest::inPlaceSaveWithNowhereToKeepTheOldContentIsRefused()
{
    write("f.txt", "old text\n");
    QCOMPARE(::link(bytesPath("f.txt").c_str(), bytesPath("other link.txt").c_str()), 0);
    write("a file", "");
    // Kept so that the tests after this one get their state folder back. The path set next is an
    // ordinary file, so no folder can be made below it, which is the "Not a directory" in the
    // message.
    const QByteArray stateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(path("a file")));
    TextFileEditor editor;
    QString message;
    try {
        editAndSave(editor, "f.txt", "new ");
    } catch (const TextFileError& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    // Put back before the first check, because a failing QCOMPARE returns at once and the variable
    // would stay changed for the rest of the run.
    qputenv("XDG_STATE_HOME", stateHome);
    QCOMPARE(message,
        "Cannot write file " + path("f.txt")
            + ": Not a directory. This file is written over in place, and its content could not first be kept in "
            + path("a file") + "/rummagew, so nothing was written.");
    QCOMPARE(read("f.txt"), QByteArray("old text\n"));
    QCOMPARE(read("other link.txt"), QByteArray("old text\n"));
    QVERIFY(editor.isModified());
    ::unlink(bytesPath("other link.txt").c_str());
}

namespace {

// Whether the process holds a file below the directory open, as a save does while it writes.
bool holdsAFileIn(pid_t process, const std::filesystem::path& directory)
{
    // Looks through the process's open descriptors in /proc, each of which is a link to its file.
    // Errors go into the code instead of being thrown by these calls: a process that has ended
    // gives an empty range, and a descriptor closed meanwhile gives an empty path.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // The slash keeps a directory such as "killed2" from counting as "killed". A start is
        // enough to compare, because Linux lists an unnamed file under its directory as well, with
        // an invented name.
        if (target.starts_with(directory.string() + "/"))
            return true;
    }
    return false;
}

} // namespace

void TextFileEditorTest::killedSaveLeavesNoTemporary()
{
    if (!std::filesystem::exists("/proc/self/fd"))
        QSKIP("no /proc to see when the save is under way");
    QVERIFY(QDir(dir.path()).mkpath("killed"));
    write("killed/big.txt", "old\n");
    // What a save killed where the file system has no unnamed files leaves; the next one removes it.
    const pid_t ended = ::fork();
    // This child serves only to supply a process number. Once it has been waited for, no process
    // has that number, so a temporary named after it belongs to nobody.
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    write("killed/big.txt.rummage-" + QString::number(ended) + "-aB3dE9", "stale");
    // The links in /proc show resolved paths. Without this, a temporary directory reached through
    // a symbolic link would never match, and the save would never be seen under way.
    const std::filesystem::path folder = std::filesystem::canonical(bytesPath("killed"));
    // 256 MB, so that the write takes long enough to be caught in the middle.
    const QByteArray bytes(qsizetype(256) << 20, 'x');
    const pid_t child = ::fork();
    if (child == 0) {
        TextFileBytes::write(bytesPath("killed/big.txt"), bytes);
        ::_exit(0);
    }
    bool killed = false;
    int status = 0;
    // Asks again and again without waiting: 0 means that the child is still running. The loop ends
    // when the kill has been sent or when the child is found to have ended, in which case this
    // call has already collected it.
    while (!killed && ::waitpid(child, &status, WNOHANG) == 0) {
        if (holdsAFileIn(child, folder))
            killed = ::kill(child, SIGKILL) == 0;
    }
    if (killed)
        ::waitpid(child, &status, 0);
    // Neither the stale file nor one of the killed save may remain. This has to hold as well when
    // the save came to its end.
    QCOMPARE(QDir(path("killed")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"big.txt"});
    // The kill can arrive just after the new content took effect, so both are right. What may not
    // be there is a part of the new content.
    QVERIFY(read("killed/big.txt") == "old\n" || read("killed/big.txt") == bytes);
    // Skipped only now, so the checks above have been made in either case.
    if (!killed)
        QSKIP("the save was over before it could be killed");
}

void TextFileEditorTest::sameNameChangesNothing()
{
    write("a.txt", "first\n");
    write("A.txt", "other\n");
    TextFileEditor editor;
    editor.setFileName(bytesPath("a.txt"));
    editor.open();
    editor.insertPlainText("edited ");
    // Giving the name already set, and opening again, must not read the file anew: that would
    // throw the edit away. To load a file afresh, the tests call close() first.
    editor.setFileName(bytesPath("a.txt"));
    editor.open();
    QVERIFY(editor.isModified());
    QCOMPARE(shownLines(editor).front(), QStringLiteral("edited first"));
    // Names differing in case are different files.
    editor.setFileName(bytesPath("A.txt"));
    // A different name closes the file shown, and nothing is loaded until open() is called. The
    // edit to a.txt goes with it, without being saved.
    QVERIFY(!editor.isOpen());
    editor.open();
    QCOMPARE(shownLines(editor).front(), QStringLiteral("other"));
}

void TextFileEditorTest::longFileIsShownFirstAndCompletedWhenNeeded_data()
{
    QTest::addColumn<bool>("mixedLineEnds");
    QTest::addColumn<int>("lines"); // a few parts' worth
    // This row makes about 9.5 MB and the next about 2.4 MB. With parts of 4 MB, or of 1 MB for
    // mixed line ends, each file takes three parts, so it is still loading when open() returns.
    QTest::newRow("line feeds: lines grouped in blocks") << false << 800000;
    QTest::newRow("mixed line ends: a block a line") << true << 200000;
}

void TextFileEditorTest::longFileIsShownFirstAndCompletedWhenNeeded()
{
    QFETCH(bool, mixedLineEnds);
    QFETCH(int, lines);
    QByteArray bytes;
    for (int line = 0; line < lines; ++line)
        bytes.append("line ").append(QByteArray::number(line)).append(mixedLineEnds && line % 3 == 0 ? "\r\n" : "\n");
    bytes.append("last");
    write("long.txt", bytes);
    TextFileEditor editor;
    editor.setFileName(bytesPath("long.txt"));
    editor.open();
    QVERIFY(editor.isLoading());
    QVERIFY(!editor.isModified());
    // A search waits for the part that holds its text.
    const QString lastNumbered = QStringLiteral("line ") + QString::number(lines - 1);
    // The four choices are whole text, upward, match case and whole words, in that order. The text
    // sought is on the last numbered line, so the search has to bring in more of the file before
    // it can answer.
    QVERIFY(editor.search(lastNumbered, SearchChoices{true, false, true, false}));
    QCOMPARE(editor.textCursor().selectedText(), lastNumbered);
    QCOMPARE(caretLine(editor), lines - 1);
    QVERIFY(!editor.isModified());
    editor.saveTo(bytesPath("long copy.txt"));
    QCOMPARE(read("long copy.txt"), bytes);
    // The rest comes in while the window waits for input.
    editor.close();
    // Opened again after close(), since open() on a file that is already open would not start a
    // new load. The wait below runs the event loop, which is where the parts come in.
    editor.open();
    QTRY_VERIFY(!editor.isLoading());
    QCOMPARE(shownLines(editor).size(), lines + 1);
    // Upward from the end through every window of the search to the first line, and a text that
    // is nowhere a whole word.
    QVERIFY(editor.search("line 0", SearchChoices{true, true, true, true}));
    QCOMPARE(caretLine(editor), 0);
    // "ine 1" does occur, but always after the "l" of "line", so it never begins at a word's edge.
    QVERIFY(!editor.search("ine 1", SearchChoices{true, false, true, true}));
    editor.saveTo(bytesPath("long copy.txt"));
    QCOMPARE(read("long copy.txt"), bytes);
    // A typed key waits for the rest, then types.
    editor.close();
    editor.open();
    QTest::keyClick(&editor, Qt::Key_A);
    QVERIFY(!editor.isLoading());
    QCOMPARE(shownLines(editor).front(), QStringLiteral("aline 0"));
    QVERIFY(editor.isModified());
    // Insert switches to overwriting and back.
    QTest::keyClick(&editor, Qt::Key_Insert);
    // The caret stands after the typed "a". Overwriting, "b" takes the place of the "l" and gives
    // "abine 0"; after the second Insert, "c" is put in between and gives "abcine 0".
    QTest::keyClick(&editor, Qt::Key_B);
    QTest::keyClick(&editor, Qt::Key_Insert);
    QTest::keyClick(&editor, Qt::Key_C);
    QCOMPARE(shownLines(editor).front(), QStringLiteral("abcine 0"));
}

void TextFileEditorTest::caretKeysMoveWhileTheFileLoads_data()
{
    QTest::addColumn<int>("startLine");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("expectedLine"); // -1: further down than the start, in the part loaded
    QTest::newRow("Down") << 0 << QKeyCombination(Qt::Key_Down) << 1;
    QTest::newRow("PageDown") << 0 << QKeyCombination(Qt::Key_PageDown) << -1;
    QTest::newRow("Up") << 3 << QKeyCombination(Qt::Key_Up) << 2;
    QTest::newRow("Ctrl+Home") << 100 << QKeyCombination(Qt::ControlModifier, Qt::Key_Home) << 0;
    QTest::newRow("Ctrl+End waits for the last line") << 0 << QKeyCombination(Qt::ControlModifier, Qt::Key_End) << LongFileLines;
}

void TextFileEditorTest::caretKeysMoveWhileTheFileLoads()
{
    QFETCH(int, startLine);
    QFETCH(QKeyCombination, key);
    QFETCH(int, expectedLine);
    writeLongFile("keys.txt");
    TextFileEditor editor;
    // The size and the wait for the window give PageDown a real page of several lines to move by.
    editor.resize(400, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setFileName(bytesPath("keys.txt"));
    editor.open();
    QVERIFY(editor.isLoading());
    QVERIFY(editor.search(QStringLiteral("line %1").arg(startLine), SearchChoices{true, false, true, false}));
    QTextCursor caret = editor.textCursor();
    // The search leaves its match selected. The caret is set to the start of it without a
    // selection, so that the key moves from a known line and does not merely collapse a selection.
    caret.setPosition(caret.selectionStart());
    editor.setTextCursor(caret);
    QVERIFY(editor.isLoading());
    QCOMPARE(caretLine(editor), startLine);
    QTest::keyClick(&editor, key.key(), key.keyboardModifiers());
    const int line = caretLine(editor);
    if (expectedLine < 0) {
        // A page depends on the font's height, so the only demand is more than one line. The load
        // must still be going on, which shows that the key did not wait for the whole file.
        QVERIFY2(line > startLine + 1, qPrintable(QString::number(line)));
        QVERIFY(editor.isLoading());
    } else {
        QCOMPARE(line, expectedLine);
    }
    QVERIFY(!editor.isModified());
}

void TextFileEditorTest::cancelledWaitDropsTheCommand()
{
    writeLongFile("cancel.txt");
    TextFileEditor editor;
    editor.setFileName(bytesPath("cancel.txt"));
    editor.open();
    QVERIFY(editor.isLoading());
    // Cancel is pressed as soon as the wait has begun.
    QTimer::singleShot(0, &editor, [&editor] {
        // The timer fires inside the keyClick below, as its wait runs the event loop. The dialog
        // is found as a child of the editor, and by then it has to exist, even if it is not yet
        // visible.
        if (auto* progress = editor.findChild<QProgressDialog*>())
            progress->cancel();
    });
    // Made before the key is sent, because the signal comes during the keyClick.
    const QSignalSpy dropped(&editor, &TextFileEditor::KeysDropped);
    QTest::keyClick(&editor, Qt::Key_A);
    // Cancelling gives up the key and nothing else: no letter is typed, and the load is not
    // stopped.
    QVERIFY(editor.isLoading());
    QVERIFY(!editor.isModified());
    QCOMPARE(dropped.count(), 1);
    // The load goes on, and the next key types.
    QTest::keyClick(&editor, Qt::Key_A);
    QVERIFY(!editor.isLoading());
    QCOMPARE(shownLines(editor).front(), QStringLiteral("aline 0"));
}

// Keys that come while the first one waits for the rest of the file, as they do once the wait's
// dialog shows, are typed after it, in the order they came.
void TextFileEditorTest::keysGivenWhileTheFileLoadsFollowInOrder()
{
    writeLongFile("typed.txt");
    TextFileEditor editor;
    editor.setFileName(bytesPath("typed.txt"));
    editor.open();
    QVERIFY(editor.isLoading());
    const QString later = QStringLiteral("bcd");
    for (const QChar c : later) {
        // Posted events are delivered only when an event loop runs, and the first to run is the
        // one in which "a", sent directly below, waits for the file. The three keys thus arrive in
        // the middle of that wait. The key code follows the letter: "c" is one after "b", which
        // gives Key_C.
        QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_B + (c.unicode() - 'b'), Qt::NoModifier, c));
        QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyRelease, Qt::Key_B + (c.unicode() - 'b'), Qt::NoModifier, c));
    }
    QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    QTest::keyClick(&editor, Qt::Key_A);
    QVERIFY(!editor.isLoading());
    QTRY_COMPARE(shownLines(editor).mid(0, 2), QStringList({"abcd", "line 0"}));
}

void TextFileEditorTest::firstOccurrenceIsSelectedWhenItComesIn()
{
    writeLongFile("first.txt");
    TextFileEditor editor;
    editor.setFileName(bytesPath("first.txt"));
    editor.open();
    const std::optional<ShownPlace> place = ShownPlace::of(bytesPath("first.txt"), TextPlace{1000000, 0, 11}, ShownEncoding::Utf8);
    QVERIFY(place.has_value());
    editor.selectPlace(*place);
    QVERIFY(editor.isLoading());
    // The place lies in a part not yet loaded, so it is only remembered for now. The selection
    // appears once that part is in, with no further call.
    QVERIFY(!editor.hasSelection());
    QTRY_VERIFY(!editor.isLoading());
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("line 999999"));
    QCOMPARE(caretLine(editor), 999999);
    // A caret the user moved meanwhile stays where it was put.
    editor.close();
    editor.open();
    editor.selectPlace(*place);
    // Moving the caret gives up the remembered place. Otherwise the selection would jump to the
    // end of the file under the user's hands when the last part arrives.
    QTest::keyClick(&editor, Qt::Key_Down);
    QTRY_VERIFY(!editor.isLoading());
    QCOMPARE(caretLine(editor), 1);
    QVERIFY(!editor.hasSelection());
}

void TextFileEditorTest::longLineIsEditedInPiecesAndWrittenWhole()
{
    // "NEEDLE" straddles the break between the first two pieces of a line of two pieces and more.
    constexpr qsizetype Piece = LinePieces::PieceLength;
    QByteArray line(2 * Piece + 1808, 'a');
    // The first three letters end one piece and the other three begin the next. A search or copy
    // that worked block by block would miss the word or put a line end into it.
    line.replace(Piece - 3, 6, "NEEDLE");
    const QByteArray bytes = line + "\nend\n";
    write("wide.txt", bytes);
    TextFileEditor editor;
    editor.setFileName(bytesPath("wide.txt"));
    editor.open();
    // Two pieces, and the rest of the line in one block with the short lines after it.
    QCOMPARE(editor.document()->blockCount(), 3);
    // The pieces must come out as a single line. The empty entry stands for what follows the final
    // line end.
    QCOMPARE(shownLines(editor), QStringList({QString::fromLatin1(line), "end", ""}));
    QVERIFY(editor.search("needle", SearchChoices{true, false, false, false}));
    editor.copySelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("NEEDLE"));
    // The search left "NEEDLE" selected, and a selected occurrence is replaced at once. The result
    // 1 is the number replaced.
    QCOMPARE(editor.replace("NEEDLE", "pin", SearchChoices{false, false, true, false}, false), 1);
    editor.saveTo(bytesPath("wide.txt"));
    QByteArray expected = bytes;
    expected.replace(Piece - 3, 6, "pin");
    QCOMPARE(read("wide.txt"), expected);
    // The replacement joined the first two pieces, so position 5000 is byte 5000. Return in a
    // piece breaks the line there; a paste of lines breaks it at each of them.
    QTextCursor caret(editor.document());
    caret.setPosition(5000);
    editor.setTextCursor(caret);
    // The line break comes first and the two pasted lines go after it, so the bytes gain
    // "\none\ntwo" at 5000. "two" and the rest of the old line stay together.
    QTest::keyClick(&editor, Qt::Key_Return);
    QGuiApplication::clipboard()->setText("one\ntwo");
    editor.pasteText();
    editor.saveTo(bytesPath("wide.txt"));
    QCOMPARE(read("wide.txt"), QByteArray(expected).insert(5000, "\none\ntwo"));
    // Deleting across a piece break and undoing it brings the line back whole.
    editor.undo();
    // One undo for the paste and one for Return bring the text back to what it was after the
    // replacement.
    editor.undo();
    const int blocks = editor.document()->blockCount();
    // A block's length includes its separator, so one less is the position of the break itself.
    const int pieceBreak = editor.document()->firstBlock().length() - 1;
    caret.setPosition(pieceBreak - 4);
    // Ten positions are selected: four characters, the break, and five characters of the next
    // piece. Deleting them joins the two pieces, which leaves one block fewer.
    caret.setPosition(pieceBreak + 6, QTextCursor::KeepAnchor);
    editor.setTextCursor(caret);
    editor.deleteSelection();
    QCOMPARE(editor.document()->blockCount(), blocks - 1);
    // Undo has to bring the break back as one between pieces. Brought back as a line end, it would
    // add a line feed to the saved file.
    editor.undo();
    editor.saveTo(bytesPath("wide.txt"));
    QCOMPARE(read("wide.txt"), expected);
}

namespace {

const QString SearchedText = QStringLiteral("Cat concat cat\ncats cat. CAT");
//                                          0123456789012345 6789012345678

SearchChoices choices(const QString& flags)
{
    return SearchChoices{flags.contains('G'), flags.contains('U'), flags.contains('C'), flags.contains('W')};
}

void selectIn(TextFileEditor& editor, int anchor, int position)
{
    // The position is set last and is the end that moves, so an anchor after the position makes a
    // selection backward. Equal values give a plain caret.
    QTextCursor caret(editor.document());
    caret.setPosition(anchor);
    caret.setPosition(position, QTextCursor::KeepAnchor);
    editor.setTextCursor(caret);
}

// QFontInfo::fixedPitch is false for some monospaced faces; the advances tell.
bool drawsFixedPitch(const TextFileEditor& editor)
{
    // The narrowest and widest usual letters are compared: in a proportional font "i" takes less
    // room than "W".
    const QFontMetrics metrics(editor.font());
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
}

} // namespace

void TextFileEditorTest::search_data()
{
    // Choices: G whole text, U upward, C match case, W whole words.
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("foundAt"); // -1: not found, the selection stays
    // Ignoring case, the text holds "cat" at 0, 7 (in "concat"), 11, 15 (in "cats"), 20 and 25.
    // The rows below differ in which of these the caret and the choices leave.
    QTest::newRow("whole text ignores the caret") << "cat" << 20 << "G" << 0;
    QTest::newRow("from the caret, downward") << "cat" << 1 << "" << 7;
    // The only "Cat" is at 0, before the caret. The search does not go round to the start, so
    // nothing is found.
    QTest::newRow("match case skips Cat") << "Cat" << 1 << "C" << -1;
    QTest::newRow("whole words skip concat") << "cat" << 1 << "W" << 11;
    // The "cats" at 15 is passed over because a letter follows. At 20 a period follows, which ends
    // the word.
    QTest::newRow("whole words across a line end") << "cat" << 12 << "W" << 20;
    // Upward, an occurrence has to end at or before the caret. The one at 11 begins there, so the
    // nearest is 7 to 10.
    QTest::newRow("upward from the caret") << "cat" << 11 << "U" << 7;
    QTest::newRow("upward whole text starts at the end") << "cat" << 0 << "GU" << 25;
    QTest::newRow("upward, match case") << "CAT" << 24 << "UC" << -1;
    // The caret is inside the only "concat", which begins at 4. An occurrence must begin at the
    // caret or after it to be found downward.
    QTest::newRow("nothing after the caret") << "concat" << 5 << "" << -1;
    QTest::newRow("accented letters are word characters") << QString::fromUtf8("cat") << 0 << "WGU" << 25;
}

void TextFileEditorTest::search()
{
    QFETCH(QString, needle);
    QFETCH(int, caret);
    QFETCH(QString, flags);
    QFETCH(int, foundAt);
    TextFileEditor editor;
    editor.setPlainText(SearchedText);
    selectIn(editor, caret, caret);
    QCOMPARE(editor.search(needle, choices(flags)), foundAt >= 0);
    const QTextCursor selection = editor.textCursor();
    QCOMPARE(selection.selectionStart(), foundAt >= 0 ? foundAt : caret);
    // When nothing is found, both ends must still be at the caret: a failed search neither moves
    // it nor leaves a selection.
    QCOMPARE(selection.selectionEnd(), foundAt >= 0 ? foundAt + int(needle.size()) : caret);
    // An empty text counts as found and changes nothing.
    QVERIFY(editor.search(QString(), choices(flags)));
    QCOMPARE(editor.textCursor().selectionStart(), selection.selectionStart());
}

void TextFileEditorTest::ignoringCaseFoldsAsQtCompares_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("foundAt");
    // Lower case would not do here: both forms of sigma are lower case already and stay different.
    // Case folding makes them the same letter.
    QTest::newRow("final sigma") << QString::fromUtf8("λόγος") << QString::fromUtf8("σ") << 4;
    QTest::newRow("sigma finds the final one") << QString::fromUtf8("οδοσ") << QString::fromUtf8("ς") << 3;
    QTest::newRow("Kelvin sign") << QString::fromUtf8("42 \u212A") << QStringLiteral("k") << 3;
    QTest::newRow("long s, inside the needle too") << QString::fromUtf8("die \u017Ftra\u017F\u017Fe")
                                                   << QStringLiteral("strasse") << 4;
    QTest::newRow("Angstrom sign") << QString::fromUtf8("1 \u212B") << QString::fromUtf8("å") << 2;
    QTest::newRow("micro sign") << QString::fromUtf8("5 µm") << QString::fromUtf8("Μm") << 2;
    QTest::newRow("theta symbol") << QString::fromUtf8("a ϑ") << QString::fromUtf8("Θ") << 2;
    // Each character is two units in the document. The halves have to be folded together, since
    // one half alone has no case.
    QTest::newRow("beyond 16 bits") << QString::fromUtf8("x \U00010400") << QString::fromUtf8("\U00010428") << 2;
}

// Downward and upward, the find takes what Qt's comparison ignoring case takes, and only that.
void TextFileEditorTest::ignoringCaseFoldsAsQtCompares()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, foundAt);
    // Checks the row itself first: the text at the expected place has to equal the needle by Qt's
    // own comparison, so the expectation does not rest on the editor.
    QCOMPARE(QStringView(text).mid(foundAt, needle.size()).compare(needle, Qt::CaseInsensitive), 0);
    TextFileEditor editor;
    editor.setPlainText(text);
    for (const QString& flags : {QStringLiteral("G"), QStringLiteral("GU")}) {
        selectIn(editor, 0, 0);
        QVERIFY2(editor.search(needle, choices(flags)), qPrintable(flags));
        QCOMPARE(editor.textCursor().selectionStart(), foundAt);
        // Every needle differs from the text in some letter's form, so the same search has to fail
        // once case matters. This shows that the folding did the matching.
        QVERIFY(!editor.search(needle, choices(flags + QLatin1Char('C'))));
    }
    selectIn(editor, 0, 0);
    QCOMPARE(editor.replace(needle, QStringLiteral("#"), choices(QString()), true), 1);
    QCOMPARE(editor.toPlainText(), QString(text).replace(foundAt, needle.size(), QStringLiteral("#")));
}

void TextFileEditorTest::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("all");
    // The result is the number replaced. 0 means that nothing was replaced but the next occurrence
    // is now selected, and -1 means that none was found.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("selectedAt"); // start of the selection afterwards, -1 for none
    QTest::newRow("one: selection not an occurrence only selects the next")
        << "a cat a cat" << 0 << 1 << "" << false << 0 << "a cat a cat" << 2;
    QTest::newRow("one: selected occurrence replaced, next selected")
        << "a cat a cat" << 2 << 5 << "" << false << 1 << "a dog a cat" << 8;
    QTest::newRow("one: the last occurrence replaced without a message")
        << "a cat a cat" << 8 << 11 << "" << false << 1 << "a cat a dog" << -1;
    QTest::newRow("one: nothing anywhere after the caret")
        << "a cat a dog" << 6 << 6 << "" << false << -1 << "a cat a dog" << -1;
    // With case matched, the selected "CAT" is not an occurrence. It is left alone, and the next
    // "cat", at 8, is selected.
    QTest::newRow("one: case decides whether the selection is an occurrence")
        << "a CAT a cat" << 2 << 5 << "C" << false << 0 << "a CAT a cat" << 8;
    // The occurrences are at 0, 4, 8 and 12. The caret at 6 is inside the second, which therefore
    // counts as before it, and the last two are replaced.
    QTest::newRow("all from the caret leaves those before it")
        << "cat cat cat cat" << 6 << 6 << "" << true << 2 << "cat cat dog dog" << -1;
    // Upward from 6, only the occurrence from 0 to 3 ends before the caret. The one from 4 to 7
    // reaches past it and stays.
    QTest::newRow("all upward from the caret")
        << "cat cat cat cat" << 6 << 6 << "U" << true << 1 << "dog cat cat cat" << -1;
    // Replacing all begins at the start of the selection, 4, and not at the caret's position, 7.
    // Otherwise the selected occurrence would be left out.
    QTest::newRow("all includes a selected occurrence")
        << "cat cat cat" << 4 << 7 << "" << true << 2 << "cat dog dog" << -1;
    QTest::newRow("all, whole words")
        << "cat concat cat" << 0 << 0 << "W" << true << 2 << "dog concat dog" << -1;
    QTest::newRow("all with nothing found") << "a dog" << 0 << 0 << "" << true << -1 << "a dog" << -1;
}

void TextFileEditorTest::replace()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, flags);
    QFETCH(bool, all);
    QFETCH(int, result);
    QFETCH(QString, after);
    QFETCH(int, selectedAt);
    TextFileEditor editor;
    editor.setPlainText(text);
    selectIn(editor, anchor, position);
    QCOMPARE(editor.replace("cat", "dog", choices(flags), all), result);
    QCOMPARE(editor.toPlainText(), after);
    QCOMPARE(editor.hasSelection(), selectedAt >= 0);
    if (selectedAt >= 0)
        QCOMPARE(editor.textCursor().selectionStart(), selectedAt);
    if (all && result > 0) {
        // However many were replaced, one undo has to bring the whole text back.
        editor.undo();
        QCOMPARE(editor.toPlainText(), text);
    }
}

void TextFileEditorTest::replaceAllRunsTheEventsAndStops_data()
{
    QTest::addColumn<bool>("whileReplacing"); // else at the first turn of the event loop
    QTest::newRow("stopped at once: nothing replaced, no undo step") << false;
    QTest::newRow("stopped while replacing: those replaced stay, one undo step") << true;
}

// Enough occurrences for many turns of the event loop, where a timer presses Cancel.
void TextFileEditorTest::replaceAllRunsTheEventsAndStops()
{
    QFETCH(bool, whileReplacing);
    constexpr int Lines = 400000;
    // Gives the file as it should be when the first occurrences, up to this number, have been
    // replaced. It makes both the original, with 0, and the result expected after the stop.
    const auto linesWith = [](int replaced) {
        QByteArray bytes;
        for (int line = 0; line < Lines; ++line)
            bytes.append(line < replaced ? "a dog " : "a cat ").append(QByteArray::number(line)).append('\n');
        return bytes;
    };
    const QByteArray original = linesWith(0);
    write("many.txt", original);
    TextFileEditor editor;
    editor.setFileName(bytesPath("many.txt"));
    editor.open();
    // The wait for a loading file has a progress dialog too, and the ticker below could press
    // Cancel on that one instead. So the load is over before the replacing begins.
    QTRY_VERIFY(!editor.isLoading());
    int turns = 0;
    QTimer ticker;
    // An interval of 0 fires at each turn of the event loop. The number of turns shows later that
    // events did run during the replacing.
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, &editor, [&] {
        ++turns;
        auto* progress = editor.findChild<QProgressDialog*>();
        // In the first row Cancel is pressed as soon as there is a dialog. In the second it waits
        // for the modified mark, which shows that at least one occurrence has been replaced.
        if (progress && (!whileReplacing || editor.isModified()))
            progress->cancel();
    });
    ticker.start();
    const std::optional<ReplaceAll::Outcome> outcome = editor.replaceEvery("cat", "dog", SearchChoices{false, false, true, false});
    ticker.stop();
    QVERIFY(turns > 0);
    QVERIFY(outcome && outcome->stopped);
    const int replaced = outcome->replaced;
    QCOMPARE(replaced > 0, whileReplacing);
    QVERIFY(replaced < Lines);
    QCOMPARE(editor.isModified(), whileReplacing);
    if (whileReplacing) {
        // All occurrences are counted before the first is replaced, so the number found is
        // complete although the replacing stopped early. In the other row the count may itself
        // have been cut short, so it is not checked.
        QCOMPARE(outcome->found, Lines);
        // The caret is left at the last occurrence replaced. Line numbers start at 0, so that is
        // one less than the number replaced.
        QCOMPARE(caretLine(editor), replaced - 1);
    }
    editor.saveTo(bytesPath("stopped.txt"));
    // Compares the whole file, so a gap in the replaced lines, or one changed after the stop,
    // would show.
    QCOMPARE(read("stopped.txt"), linesWith(replaced));
    QCOMPARE(editor.canUndo(), whileReplacing);
    // With nothing replaced there is no step to undo and the text stays as it is. In both rows the
    // file saved now has to be the original.
    editor.undo();
    editor.saveTo(bytesPath("stopped.txt"));
    QCOMPARE(read("stopped.txt"), original);
}

void TextFileEditorTest::fontNameMustBeAnInstalledFixedPitchFamily()
{
    QString fixedFamily;
    QString proportionalFamily;
    // Takes the first family of each kind. Either name stays empty if the system has no such
    // family.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family) && fixedFamily.isEmpty())
            fixedFamily = family;
        if (!QFontDatabase::isFixedPitch(family) && proportionalFamily.isEmpty())
            proportionalFamily = family;
    }
    TextFileEditor editor;
    // The name at the start need not be an installed family. What counts is that the font drawn in
    // its place has letters of equal width.
    QCOMPARE(editor.fixedFont().name, QStringLiteral("Fixedsys"));
    QVERIFY(drawsFixedPitch(editor));
    FixedFont font = editor.fixedFont();
    font.size = 14;
    font.name = proportionalFamily;
    editor.setFixedFont(font);
    // Only the name of a proportional family is refused. The size given along with it is taken.
    QCOMPARE(editor.fixedFont().name, QStringLiteral("Fixedsys"));
    QCOMPARE(editor.fixedFont().size, 14);
    QVERIFY(drawsFixedPitch(editor));
    // Gives a name that differs from the installed one in case alone: "Mono" becomes "mono", and
    // "mono" becomes "MONO". It must be refused, so names are compared exactly.
    font.name = fixedFamily.toLower() == fixedFamily ? fixedFamily.toUpper() : fixedFamily.toLower();
    editor.setFixedFont(font);
    QCOMPARE(editor.fixedFont().name, QStringLiteral("Fixedsys"));
    if (fixedFamily.isEmpty())
        QSKIP("no fixed-pitch family is installed");
    font.name = fixedFamily;
    editor.setFixedFont(font);
    QCOMPARE(editor.fixedFont().name, fixedFamily);
    // QFontInfo tells which family is really used for drawing, so a name that was stored but not
    // applied would show here.
    QCOMPARE(QFontInfo(editor.font()).family(), fixedFamily);
}

QTEST_MAIN(TextFileEditorTest)
#include "tst_texteditor.moc"
