#pragma once

#include "viewer/EditorSearch.h"
#include "viewer/ReplaceAll.h"

#include <QString>

#include <memory>
#include <optional>

class CaretPlace;
class TextFileEditor;
class QTextDocument;

// Find and replace in the viewer's editor: the caret's place decides where a search starts, an
// occurrence found is selected and shown, and a search that needs the whole text waits for the
// rest of the file first (see TextFileEditor::finishLoading).
class EditorFind {
public:
    // lines: the editor's count of the file's lines, kept across calls.
    EditorFind(TextFileEditor& editor, CaretPlace& lines);
    ~EditorFind();

    // The editor shows another document; groupsLines when its blocks' U+2028 are line ends
    // (see BlockBuilder). A Replace All running in the one before stops.
    void setDocument(QTextDocument& document, bool groupsLines);
    void forgetText() { finder->forgetText(); }

    // See TextFileEditor for these three.
    bool search(const QString& text, const SearchChoices& choices);
    int replace(const QString& text, const QString& replacement, const SearchChoices& choices, bool replaceAll);
    std::optional<ReplaceAll::Outcome> replaceEvery(const QString& text, const QString& replacement, const SearchChoices& choices);
    // Selects length characters from column of line (from 1), in the part loaded; false when
    // the line is not there.
    bool selectInLine(int line, int column, int length);

private:
    void selectRange(const TextRange& range);
    int searchStart(const SearchChoices& choices) const;

    TextFileEditor& editor;
    CaretPlace& lines;
    std::unique_ptr<EditorSearch> finder;
    bool groupsLines = false;
    bool replacingAll = false;   // the events run meanwhile: no other replace may start
    unsigned documentNumber = 0; // counts the documents shown, so that Replace All sees a close
};
