#pragma once

#include <QString>
#include <QTextBlock>

#include <optional>
#include <vector>

class QTextDocument;

// The editor's search choices.
struct SearchChoices {
    bool wholeText = false; // start at the top (the end when upward) instead of at the caret
    bool upward = false;
    bool matchCase = false;
    bool wholeWords = false;
};

struct TextRange {
    int start = 0;
    int end = 0;
};

// Finds text in a text document. It searches the document a window at a time: a flat copy of
// about WindowLength characters of whole lines, without the breaks between the pieces of a long
// line (see LinePieces), so that a search never holds a second copy of a large file. A text
// never spans a line end, so nothing is found across two windows. The last window is kept until
// the text changes, and a search from a position inside it starts in it, so that a run of finds
// reads each window once. Positions given and returned are the document's.
class EditorSearch {
public:
    static constexpr qsizetype WindowLength = qsizetype(1) << 20;

    explicit EditorSearch(QTextDocument& document);

    void forgetText() { valid = false; }

    // From `from`: downward the occurrence starts at or after it, upward it ends at or before it.
    std::optional<TextRange> find(const QString& needle, int from, const SearchChoices& choices);
    // Whether [start, end) holds the needle under the case and whole-word rules.
    bool isOccurrence(const QString& needle, int start, int end, const SearchChoices& choices);

    // The editor's word characters: letters and digits of any script.
    static bool isWordCharacter(QChar c);

private:
    std::optional<TextRange> findDownward(const QString& needle, int from, const SearchChoices& choices);
    std::optional<TextRange> findUpward(const QString& needle, int from, const SearchChoices& choices);
    // Takes the window of whole lines that starts with `first`, ending at `last` when valid, else
    // at the first line end after WindowLength characters.
    void takeWindow(const QTextBlock& first, const QTextBlock& last = QTextBlock());
    void takeWindowEndingWith(const QTextBlock& last);
    bool windowHolds(int position) const;
    QTextBlock lineStart(QTextBlock block) const;
    QTextBlock lineEnd(QTextBlock block) const;
    qsizetype indexOf(QStringView needle, qsizetype from, Qt::CaseSensitivity cs);
    // Every character outside the surrogates that folds as `first` does.
    const std::vector<QChar>& sameFolding(QChar first);
    qsizetype lastIndexOf(QStringView needle, qsizetype from, Qt::CaseSensitivity cs) const;
    bool isWholeWordAt(qsizetype start, qsizetype length) const;
    qsizetype toFlat(int position) const;
    int toDocument(qsizetype position, bool isEnd) const;

    QTextDocument& document;
    QString flat;        // the window
    int windowStart = 0; // the document positions of the window's first character and its end
    int windowEnd = 0;
    int firstBlock = -1; // the window's first and last block numbers
    int lastBlock = -1;
    std::vector<int> documentBreaks;   // piece breaks in the window, document positions
    std::vector<qsizetype> flatBreaks; // the same, as positions in the window
    bool valid = false;
    std::vector<QChar> firstVariants; // sameFolding's last answer, for the character it folds to
    char16_t firstFolded = 0;
    std::vector<qsizetype> variantNext; // where each of firstVariants comes next in the window
    qsizetype variantsFrom = -1;        // the window position variantNext was found from; -1: not yet
    char16_t variantsFolded = 0;
};
