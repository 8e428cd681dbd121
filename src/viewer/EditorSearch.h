#pragma once

#include <QString>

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

// Finds text in a text document. It searches a flat copy of the document's text, without the
// breaks between the pieces of a long line (see LinePieces); the copy is taken again only after
// the text changed. Positions given and returned are the document's.
class EditorSearch {
public:
    explicit EditorSearch(QTextDocument& document);

    // The text just loaded into the document, without its piece breaks (given as document
    // positions), so that the first search needs no copy.
    void setLoadedText(const QString& text, std::vector<int> pieceBreaks);
    void forgetText() { valid = false; }

    // From `from`: downward the occurrence starts at or after it, upward it ends at or before it.
    std::optional<TextRange> find(const QString& needle, int from, const SearchChoices& choices);
    // Whether [start, end) holds the needle under the case and whole-word rules.
    bool isOccurrence(const QString& needle, int start, int end, const SearchChoices& choices);

    // The editor's word characters: letters and digits of any script.
    static bool isWordCharacter(QChar c);

private:
    const QString& text();
    qsizetype indexOf(QStringView needle, qsizetype from, Qt::CaseSensitivity cs);
    // Every character outside the surrogates that folds as `first` does.
    const std::vector<QChar>& sameFolding(QChar first);
    qsizetype lastIndexOf(QStringView needle, qsizetype from, Qt::CaseSensitivity cs) const;
    bool isWholeWordAt(qsizetype start, qsizetype length) const;
    void takeBreaks(std::vector<int> breaks);
    qsizetype toFlat(int position) const;
    int toDocument(qsizetype position, bool isEnd) const;

    QTextDocument& document;
    QString flat;
    std::vector<int> documentBreaks; // piece breaks, document positions
    std::vector<qsizetype> flatBreaks; // the same, as positions in the flat copy
    bool mayHavePieces = false;
    bool valid = false;
    std::vector<QChar> firstVariants; // sameFolding's last answer, for the character it folds to
    char16_t firstFolded = 0;
};
