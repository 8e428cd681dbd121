// Random sequences of keys, clicks and commands, given to the viewer's editor on a real file and
// to a bare QPlainTextEdit that holds the same text one line per block: after each step the
// text, the caret's line and column and the selected text must agree, and after the sequence
// the saved bytes must be the reference's lines, each with its own end.
//
// EDITOR_DIFFERENTIAL_SEQUENCES=N runs N sequences for each file (a few dozen by default);
// EDITOR_DIFFERENTIAL_REPLAY="KIND: STEP, STEP, ..." replays one sequence as a failure prints it;
// EDITOR_DIFFERENTIAL_VERBOSE=1 prints each sequence before it runs.

#include "viewer/DifferentialReference.h"
#include "viewer/DifferentialSteps.h"
#include "viewer/TextFileEditor.h"
#include "viewer/TextFileError.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

using namespace DifferentialReference;

struct FileKind {
    QString name;
    QByteArray bytes;
    Encoding encoding = Encoding::Utf8;
    int sequences = 30; // in the ordinary run
    int longestSequence = 30;
};

// Lines of words, ending in turn with the ends given.
QByteArray linesOf(int count, const std::vector<QByteArray>& ends, const QByteArray& extra = {})
{
    static const char* const words[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
    QByteArray bytes;
    for (int line = 0; line < count; ++line) {
        bytes.append("line ").append(QByteArray::number(line + 1).rightJustified(2, '0'));
        for (int word = 0; word <= line % 4; ++word)
            bytes.append(' ').append(words[(line + word) % 5]);
        if (line % 7 == 3)
            bytes.append(extra);
        bytes.append(ends[std::size_t(line) % ends.size()]);
    }
    return bytes;
}

std::vector<FileKind> fileKinds()
{
    const QByteArray lf("\n");
    const QByteArray crlf("\r\n");
    const QByteArray cr("\r");
    std::vector<FileKind> kinds;
    kinds.push_back({"lf", linesOf(20, {lf})});
    kinds.push_back({"crlf", linesOf(20, {crlf})});
    kinds.push_back({"cr, no last end", linesOf(20, {cr}).chopped(1)});
    kinds.push_back({"mixed", linesOf(21, {lf, crlf, lf, cr})});
    kinds.push_back({"big lf, grouped", linesOf(1500, {lf}), Encoding::Utf8, 10, 40});
    kinds.push_back({"big crlf, grouped", linesOf(1500, {crlf}), Encoding::Utf8, 10, 40});
    QByteArray wide;
    while (wide.size() < 100000)
        wide.append("abcdefgh ");
    wide.truncate(100000);
    kinds.push_back({"line of 100,000", "first\n" + wide + "\nlast line\n", Encoding::Utf8, 6, 15});
    // Longer than a piece (see LinePieces), with a line of its width on either side.
    QByteArray wider;
    while (wider.size() < 300000)
        wider.append("abcdefgh ");
    wider.truncate(300000);
    kinds.push_back({"line of 300,000", "first\n" + wider + "\n" + wider.left(200) + "\nlast\n", Encoding::Utf8, 4, 12});
    kinds.push_back({"u2028 as a character", linesOf(20, {lf}, LineSeparator.toUtf8() + "after")});
    kinds.push_back({"latin-1", linesOf(20, {lf}, " caf\xE9"), Encoding::Latin1});
    const QString utf16Text = QString::fromLatin1(linesOf(20, {lf}, " caf\xE9"));
    kinds.push_back({"utf-16", QByteArray("\xFF\xFE") + encode(utf16Text, Encoding::Utf16), Encoding::Utf16});
    return kinds;
}

QString decoded(const FileKind& kind)
{
    if (kind.encoding == Encoding::Latin1)
        return QString::fromLatin1(kind.bytes);
    if (kind.encoding == Encoding::Utf8)
        return QString::fromUtf8(kind.bytes);
    const QByteArray units = kind.bytes.mid(2);
    return QString(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2);
}

// The viewer's editor, whose text, caret and selection are read as its Copy gives them.
class Viewer : public TextFileEditor {
public:
    QString copied(int anchor, int position)
    {
        const QTextCursor kept = textCursor();
        QTextCursor range(document());
        range.setPosition(anchor);
        range.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(range);
        const QString text = copiedSelection();
        setTextCursor(kept);
        return text;
    }
    QString copiedSelection() const
    {
        const std::unique_ptr<QMimeData> data(createMimeDataFromSelection());
        return data ? data->text() : QString();
    }
};

// What the user sees of an editor: its lines, the caret's line and column, the selected text.
struct Shown {
    QString text;
    int line = 0;
    int column = 0;
    QString selected;
    bool operator==(const Shown&) const = default;
};

Shown shownBy(Viewer& viewer)
{
    const int caret = viewer.textCursor().position();
    const QString before = viewer.copied(0, caret);
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    return {before + viewer.copied(viewer.document()->characterCount() - 1, caret), int(before.count(u'\n')),
        int(before.size() - lineStart), viewer.copiedSelection()};
}

Shown shownBy(const Reference& reference)
{
    const QTextCursor caret = reference.edit.textCursor();
    QString text = rawText(*reference.edit.document()).chopped(1);
    QString selected = caret.selectedText();
    return {text.replace(Break, u'\n'), caret.blockNumber(), caret.positionInBlock(), selected.replace(Break, u'\n')};
}

QString visible(QString text)
{
    if (text.size() > 120)
        text = text.left(50) + QStringLiteral("...(%1 characters)...").arg(text.size()) + text.right(50);
    return text.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r")).replace(LineSeparator, QStringLiteral("<U+2028>"));
}

// Where two texts part, with a little of each from there.
QString firstDifference(const QString& viewer, const QString& reference)
{
    qsizetype at = 0;
    while (at < viewer.size() && at < reference.size() && viewer.at(at) == reference.at(at))
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 20);
    return QStringLiteral("from character %1: viewer \"%2\", reference \"%3\"")
        .arg(at)
        .arg(visible(viewer.mid(from, 60)), visible(reference.mid(from, 60)));
}

QString difference(const Shown& viewer, const Shown& reference)
{
    if (viewer.text != reference.text)
        return QStringLiteral("text ") + firstDifference(viewer.text, reference.text);
    if (viewer.line != reference.line || viewer.column != reference.column)
        return QStringLiteral("caret: viewer line %1 column %2, reference line %3 column %4")
            .arg(viewer.line + 1)
            .arg(viewer.column + 1)
            .arg(reference.line + 1)
            .arg(reference.column + 1);
    return QStringLiteral("selection: viewer \"%1\", reference \"%2\"").arg(visible(viewer.selected), visible(reference.selected));
}

using DifferentialSteps::parsedSteps;
using DifferentialSteps::randomSteps;
using DifferentialSteps::stepsText;

} // namespace

class EditorDifferentialTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sequencesAgree_data();
    void sequencesAgree();
    void pinnedSequencesAgree_data();
    void pinnedSequencesAgree();
    void replay();

private:
    struct Disagreement {
        QString what;          // empty when they agree
        std::size_t steps = 0; // how many steps were taken when they parted
    };
    Disagreement firstDisagreement(const FileKind& kind, const std::vector<Step>& steps);
    std::vector<Step> shrunk(const FileKind& kind, std::vector<Step> steps);
    void replaySequence(const QString& sequence);

    QTemporaryDir dir;
};

void EditorDifferentialTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

EditorDifferentialTest::Disagreement EditorDifferentialTest::firstDisagreement(const FileKind& kind,
    const std::vector<Step>& steps)
{
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kind.bytes) != kind.bytes.size())
            return {QStringLiteral("cannot write ") + path};
    }
    DifferentialSteps::viewerCopy.clear();
    DifferentialSteps::pastedSeparatorBreaksLines
        = kind.name != QStringLiteral("mixed") && kind.name != QStringLiteral("u2028 as a character");
    QGuiApplication::clipboard()->clear(); // a Cut of nothing leaves what it held
    Viewer viewer;
    viewer.setFileName(QFile::encodeName(path).toStdString());
    viewer.open();
    Reference reference(decoded(kind), viewer.font(), viewer.tabStopDistance());
    for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(&viewer), &reference.edit}) {
        editor->resize(600, 300);
        editor->show();
    }
    if (!QTest::qWaitForWindowExposed(&viewer) || !QTest::qWaitForWindowExposed(&reference.edit))
        return {QStringLiteral("the editors were not shown")};
    const Shown opened = shownBy(reference);
    if (shownBy(viewer) != opened)
        return {QStringLiteral("when opened: ") + difference(shownBy(viewer), opened)};
    for (std::size_t at = 0; at < steps.size(); ++at) {
        const Step& step = steps[at];
        step.applyTo(viewer);
        const auto stepKind = step.isUndoOrRedo() ? Reference::StepKind::UndoOrRedo
            : step.kind == Step::Kind::ReplaceAll ? Reference::StepKind::KeepsLineBreaks
                                                  : Reference::StepKind::Edit;
        reference.apply(stepKind, [&] { step.applyTo(reference.edit); });
        Shown expected = shownBy(reference);
        const Shown got = shownBy(viewer);
        // A bare editor puts the caret after an undo or redo where the last command it undid or
        // redid ended, which is no better place than the viewer's: the reference takes the viewer's.
        if (step.isUndoOrRedo() && got.text == expected.text && got.selected.isEmpty() && got != expected) {
            QTextCursor caret(reference.edit.document()->findBlockByNumber(got.line));
            caret.setPosition(caret.position() + std::min(got.column, caret.block().length() - 1));
            reference.edit.setTextCursor(caret);
            expected = shownBy(reference);
        }
        if (got != expected)
            return {QStringLiteral("after step %1 (%2): ").arg(at + 1).arg(step.name()) + difference(got, expected), at + 1};
    }
    const std::optional<QByteArray> expected = reference.saved(kind.encoding, kind.encoding == Encoding::Utf16);
    const std::string savedPath = QFile::encodeName(dir.filePath(QStringLiteral("saved.txt"))).toStdString();
    QFile::remove(dir.filePath(QStringLiteral("saved.txt")));
    QByteArray saved;
    try {
        viewer.saveTo(savedPath);
        QFile file(dir.filePath(QStringLiteral("saved.txt")));
        saved = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not written>");
    } catch (const TextFileError&) {
        if (!expected)
            return {};
        return {QStringLiteral("the save was refused, the reference's text fits the encoding"), steps.size()};
    }
    if (!expected)
        return {QStringLiteral("saved, though the encoding cannot hold the reference's text"), steps.size()};
    if (saved != *expected)
        return {QStringLiteral("saved bytes ") + firstDifference(QString::fromLatin1(saved), QString::fromLatin1(*expected)),
            steps.size()};
    return {};
}

// Without each step the failure does not need, cut after the step where they part; a save that
// differs is tried after each shorter prefix.
std::vector<Step> EditorDifferentialTest::shrunk(const FileKind& kind, std::vector<Step> steps)
{
    steps.resize(firstDisagreement(kind, steps).steps);
    for (std::size_t length = 0; length < steps.size(); ++length) {
        const std::vector<Step> prefix(steps.begin(), steps.begin() + qsizetype(length));
        if (!firstDisagreement(kind, prefix).what.isEmpty()) {
            steps = prefix;
            break;
        }
    }
    for (std::size_t at = steps.size(); at-- > 0;) {
        std::vector<Step> fewer = steps;
        fewer.erase(fewer.begin() + qsizetype(at));
        const Disagreement failed = firstDisagreement(kind, fewer);
        if (!failed.what.isEmpty()) {
            fewer.resize(failed.steps);
            steps = fewer;
            at = std::min(at, steps.size());
        }
    }
    return steps;
}

void EditorDifferentialTest::sequencesAgree_data()
{
    QTest::addColumn<int>("kindIndex");
    const std::vector<FileKind> kinds = fileKinds();
    for (std::size_t index = 0; index < kinds.size(); ++index)
        QTest::newRow(qPrintable(kinds[index].name)) << int(index);
}

// The faults of the viewer's editor that this test finds and that are not mended yet, each told
// by the shortest sequence that shows it: a sequence that shows one is an expected failure.
struct KnownFault {
    const char* name;
    std::function<bool(const QString& kind, const std::vector<Step>& steps, const QString& difference)> shows;
};

std::vector<KnownFault> knownFaults()
{
    const auto anyStep = [](const std::vector<Step>& steps, const std::function<bool(const Step&)>& is) {
        return std::any_of(steps.begin(), steps.end(), is);
    };
    const auto lastKeyIsOneOf = [](const std::vector<Step>& steps, std::initializer_list<int> keys) {
        return !steps.empty() && steps.back().kind == Step::Kind::Key
            && std::find(keys.begin(), keys.end(), steps.back().key.key()) != keys.end();
    };
    // The caret on the reference's line, in another column.
    const QRegularExpression columnApart(QStringLiteral(": caret: viewer line (\\d+) column \\d+, reference line \\1 column"));
    return {
        // Where it shows depends on the fonts (with Liberation Mono, not with Noto Sans Mono): how
        // much of the last line a page shows.
        {"a page key lands a line apart from a bare editor's",
            [=](const QString&, const std::vector<Step>& steps, const QString& difference) {
                return lastKeyIsOneOf(steps, {Qt::Key_PageUp, Qt::Key_PageDown}) && difference.contains(QStringLiteral(": caret: "));
            }},
        // A line held in pieces keeps the caret's distance in characters (see LongLineKeys).
        {"in a line of pieces, Up and Down take a tab for one character",
            [=](const QString& kind, const std::vector<Step>& steps, const QString& difference) {
                return kind == QStringLiteral("line of 300,000") && lastKeyIsOneOf(steps, {Qt::Key_Up, Qt::Key_Down})
                    && difference.contains(columnApart)
                    && anyStep(steps, [](const Step& step) { return step.kind == Step::Kind::Key && step.key.key() == Qt::Key_Tab; });
            }},
        // Seen a few times in thousands of sequences, and by the same sequences before the page
        // keys were the viewer's: the caret's distance or height kept from one key to the next.
        {"after an edit, Up, Down or a page key lands a column apart",
            [=](const QString&, const std::vector<Step>& steps, const QString& difference) {
                const auto edits = [](const Step& step) {
                    const int key = step.key.key();
                    return step.kind == Step::Kind::Type || step.kind == Step::Kind::Paste || step.kind == Step::Kind::PasteCopied
                        || step.kind == Step::Kind::ReplaceAll || step.isUndoOrRedo()
                        || (step.kind == Step::Kind::Key && (key == Qt::Key_Tab || key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Return));
                };
                return lastKeyIsOneOf(steps, {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
                    && difference.contains(columnApart) && anyStep(steps, edits);
            }},
        // The same: the window is scrolled elsewhere after the undo, so that the page is another.
        {"a page key after an undo lands lines apart",
            [=](const QString&, const std::vector<Step>& steps, const QString& difference) {
                return lastKeyIsOneOf(steps, {Qt::Key_PageUp, Qt::Key_PageDown}) && difference.contains(QStringLiteral(": caret: "))
                    && anyStep(steps, [](const Step& step) { return step.isUndoOrRedo(); });
            }},
    };
}

void EditorDifferentialTest::sequencesAgree()
{
    QFETCH(int, kindIndex);
    const FileKind kind = fileKinds().at(std::size_t(kindIndex));
    const int asked = qEnvironmentVariableIntValue("EDITOR_DIFFERENTIAL_SEQUENCES");
    const int sequences = asked > 0 ? asked : kind.sequences;
    constexpr int ShrunkAtMost = 30; // shrinking costs a run per step and more
    const bool telling = qEnvironmentVariableIsSet("EDITOR_DIFFERENTIAL_VERBOSE");
    const std::vector<KnownFault> faults = knownFaults();
    QStringList unknown;
    std::map<const char*, QStringList> shown; // the known faults seen, with the sequences
    int failed = 0;
    for (int seed = 1; seed <= sequences; ++seed) {
        const std::vector<Step> steps = randomSteps(std::uint32_t(seed * 7919 + kindIndex), kind.longestSequence);
        if (telling) // a crash leaves no other trace of the sequence
            qInfo().noquote() << QStringLiteral("seed %1: %2").arg(seed).arg(stepsText(steps));
        if (firstDisagreement(kind, steps).what.isEmpty())
            continue;
        if (++failed > ShrunkAtMost)
            continue;
        const std::vector<Step> fewest = shrunk(kind, steps);
        const QString difference = firstDisagreement(kind, fewest).what;
        const QString failure = QStringLiteral("seed %1, file \"%2\": %3\n    replay: EDITOR_DIFFERENTIAL_REPLAY='%2: %4'")
                                    .arg(seed)
                                    .arg(kind.name, difference, stepsText(fewest));
        const auto fault = std::find_if(faults.begin(), faults.end(), [&](const KnownFault& known) {
            return known.shows(kind.name, fewest, difference);
        });
        if (fault == faults.end())
            unknown << failure;
        else
            shown[fault->name] << failure;
    }
    for (const QString& failure : unknown)
        qWarning().noquote() << failure;
    if (failed > ShrunkAtMost)
        qWarning("%d more sequences disagree, not shrunk", failed - ShrunkAtMost);
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("%1 of %2 sequences disagree").arg(unknown.size()).arg(sequences)));
    for (const auto& [name, failures] : shown) {
        qInfo().noquote() << QStringLiteral("%1 (%2 sequences), the first: %3").arg(QLatin1String(name)).arg(failures.size()).arg(failures.front());
        QEXPECT_FAIL("", name, Continue);
        QVERIFY(failures.isEmpty());
    }
}

// Sequences that showed faults the random ones of an ordinary run may miss, as replays take them.
void EditorDifferentialTest::pinnedSequencesAgree_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::newRow("a page selected after lines pasted into a block of lines")
        << QStringLiteral("lf: PgDown, Paste \"p\\r\\nq\\r\\n\", Shift+PgDown");
    QTest::newRow("Down and Up through a line longer than a piece")
        << QStringLiteral("line of 300,000: Down, End, Down, Up, Up, Down, Down, Shift+Up");
}

void EditorDifferentialTest::pinnedSequencesAgree()
{
    QFETCH(QString, sequence);
    replaySequence(sequence);
}

void EditorDifferentialTest::replay()
{
    const QString asked = qEnvironmentVariable("EDITOR_DIFFERENTIAL_REPLAY");
    if (asked.isEmpty())
        QSKIP("EDITOR_DIFFERENTIAL_REPLAY is not set");
    replaySequence(asked);
}

void EditorDifferentialTest::replaySequence(const QString& asked)
{
    const qsizetype colon = asked.indexOf(u':');
    const QString name = asked.left(colon).trimmed();
    for (const FileKind& kind : fileKinds()) {
        if (kind.name != name)
            continue;
        const std::optional<std::vector<Step>> steps = parsedSteps(asked.mid(colon + 1));
        QVERIFY2(steps, "a step is not known");
        const QString disagreement = firstDisagreement(kind, *steps).what;
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        return;
    }
    QFAIL("no file kind of that name");
}

QTEST_MAIN(EditorDifferentialTest)
#include "tst_editordifferential.moc"
