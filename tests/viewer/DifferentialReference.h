#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <optional>
#include <vector>

// The reference of the editor's differential test (tst_editordifferential.cpp).
namespace DifferentialReference {

inline constexpr QChar Break(u'\u2029'); // a block break in a document's raw text
inline const QString LineSeparator(QChar(u'\u2028'));

enum class Encoding {
    Utf8,
    Latin1,
    Utf16
};

inline QByteArray encode(const QString& text, Encoding encoding)
{
    if (encoding == Encoding::Latin1)
        return text.toLatin1();
    if (encoding == Encoding::Utf8)
        return text.toUtf8();
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The document's raw text: blocks joined by U+2029, which also ends the last one.
inline QString rawText(const QTextDocument& document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        text.append(block.text()).append(Break);
    return text;
}

// The reference: a bare editor, one line per block, and the line ends, which Qt does not keep:
// breakEnds[i] is written after block i. A change (Qt tells where, and what it replaced) drops
// the ends of the breaks it removes, so that a joined line ends as its last part did, and gives
// each break it makes the end of the line it split: that of the first break after the change,
// or the file's most common end when it split the last line. Qt's undo knows nothing of the
// ends, so they are kept for each state of Qt's undo stack, and an undo or redo puts back those
// of its state. Replace All, whose changes Qt tells as one span, neither makes nor removes a
// break. A paste goes in as the clipboard's plain text (see Step), which Qt tells exactly
// where it replaced the selection; Qt's own paste also tells the formats of whole blocks.
class Reference {
public:
    QPlainTextEdit edit;

    Reference(const QString& text, const QFont& font, qreal tabStop)
    {
        QString lines;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text.at(at);
            if (c == u'\r' || c == u'\n') {
                const bool pair = c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n';
                breakEnds.push_back(pair ? "\r\n" : c == u'\r' ? "\r"
                                                               : "\n");
                at += pair ? 1 : 0;
                lines.append(u'\n');
            } else {
                lines.append(c);
            }
        }
        for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
            if (std::count(breakEnds.begin(), breakEnds.end(), end) > std::count(breakEnds.begin(), breakEnds.end(), usualEnd))
                usualEnd = end;
        }
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setFrameShape(QFrame::NoFrame);
        edit.setFont(font);
        edit.document()->setDefaultFont(font);
        edit.setTabStopDistance(tabStop);
        edit.setPlainText(lines);
        edit.document()->clearUndoRedoStacks();
        known = rawText(*edit.document());
        history = {breakEnds};
        formatsOnly = {false};
        QObject::connect(edit.document(), &QTextDocument::contentsChange, &edit, [this](int at, int removed, int added) {
            if (stepKind != StepKind::UndoOrRedo)
                followChange(at, removed, added);
        });
    }
    // The document goes with the editor, after the ends it would follow.
    ~Reference() { QObject::disconnect(edit.document(), nullptr, &edit, nullptr); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    enum class StepKind {
        Edit,
        KeepsLineBreaks,
        UndoOrRedo
    };
    // Runs one step. An undo or redo brings back the ends of the state it goes to; Replace All,
    // whose changes Qt tells as one span, neither makes nor removes a line break.
    template <typename Step> void apply(StepKind kind, Step&& step)
    {
        stepKind = kind;
        step();
        // Return on an empty line gives Qt's undo stack a state of its own, before the new line,
        // where only the block's format is reset: one undo or redo that shows nothing would seem
        // not to work, so it goes on through such a state.
        for (int steps = -1; kind == StepKind::UndoOrRedo && steps != edit.document()->availableUndoSteps()
             && formatsOnly.at(std::size_t(edit.document()->availableUndoSteps()));) {
            steps = edit.document()->availableUndoSteps();
            step();
        }
        if (kind != StepKind::UndoOrRedo)
            formatsOnly.at(std::size_t(edit.document()->availableUndoSteps())) = false;
        stepKind = StepKind::Edit;
        if (kind == StepKind::UndoOrRedo) {
            known = rawText(*edit.document());
            breakEnds = history.at(std::size_t(edit.document()->availableUndoSteps()));
        }
        if (breakEnds.size() + 1 != std::size_t(edit.document()->blockCount()))
            qFatal("the reference lost its line ends: %d for %d blocks", int(breakEnds.size()), edit.document()->blockCount());
    }

    // The bytes the viewer should write, or nothing when the encoding cannot hold the text.
    std::optional<QByteArray> saved(Encoding encoding, bool byteOrderMark) const
    {
        QString text;
        QTextBlock block = edit.document()->begin();
        for (std::size_t line = 0; block.isValid(); block = block.next(), ++line) {
            text.append(block.text());
            if (block.next().isValid())
                text.append(QString::fromLatin1(breakEnds.at(line)));
        }
        if (encoding == Encoding::Latin1 && std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; }))
            return std::nullopt;
        return (byteOrderMark ? QByteArray("\xFF\xFE") : QByteArray()) + encode(text, encoding);
    }

private:
    void followChange(int at, int removed, int added)
    {
        const QString now = rawText(*edit.document());
        if (at + removed > known.size() || at + added > now.size() || known.size() - removed != now.size() - added)
            qFatal("the reference was told a change that does not fit its text");
        if (known != now && stepKind == StepKind::Edit) {
            // The break that ends the raw text is no line end.
            const auto breaks = [](const QString& text, qsizetype from, qsizetype length) {
                return std::size_t(QStringView(text).first(text.size() - 1).mid(from, length).count(Break));
            };
            const std::size_t first = breaks(known, 0, at);
            const std::size_t kept = first + breaks(known, at, removed);
            const QByteArray splitEnd = kept < breakEnds.size() ? breakEnds[kept] : usualEnd;
            breakEnds.erase(breakEnds.begin() + qsizetype(first), breakEnds.begin() + qsizetype(kept));
            breakEnds.insert(breakEnds.begin() + qsizetype(first), breaks(now, at, added), splitEnd);
        }
        const bool sameText = known == now;
        known = now;
        // The undo stack counts Qt's commands, and some steps make two (overwriting: a delete and
        // an insert), each of which an undo may reach; one that only changes formats counts too.
        history.resize(std::size_t(edit.document()->availableUndoSteps()) + 1);
        history.back() = breakEnds;
        formatsOnly.resize(history.size());
        formatsOnly.back() = sameText;
    }

    std::vector<QByteArray> breakEnds;
    QByteArray usualEnd = "\n";
    QString known;                                // the raw text before the change being followed
    std::vector<std::vector<QByteArray>> history; // breakEnds at each state of the undo stack
    std::vector<bool> formatsOnly;                // a state inside a step that changed no text
    StepKind stepKind = StepKind::Edit;
};

} // namespace DifferentialReference
