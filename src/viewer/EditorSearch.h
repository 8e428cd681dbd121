#pragma once

#include <QString>

#include <optional>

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

// Finds text in a text document. It searches a flat copy of the document's text, in which a
// position is the document's position; the copy is taken again only after the text changed.
class EditorSearch {
public:
    explicit EditorSearch(QTextDocument& document);

    // The text just loaded into the document, so that the first search needs no copy.
    void setLoadedText(const QString& text);
    void forgetText() { valid = false; }

    // From `from`: downward the occurrence starts at or after it, upward it ends at or before it.
    std::optional<TextRange> find(const QString& needle, int from, const SearchChoices& choices);
    // Whether [start, end) holds the needle under the case and whole-word rules.
    bool isOccurrence(const QString& needle, int start, int end, const SearchChoices& choices);

    // The editor's word characters: letters and digits of any script.
    static bool isWordCharacter(QChar c);

private:
    const QString& text();
    qsizetype indexOf(QStringView needle, qsizetype from, Qt::CaseSensitivity cs) const;
    qsizetype lastIndexOf(QStringView needle, qsizetype from, Qt::CaseSensitivity cs) const;
    bool isWholeWordAt(qsizetype start, qsizetype length) const;

    QTextDocument& document;
    QString flat;
    bool valid = false;
};
