#pragma once

#include <QString>

#include <string>
#include <vector>

class QComboBox;

// The text history kept in the drop-down list of the search text, newest first.
class TextHistoryCombo {
public:
    explicit TextHistoryCombo(QComboBox* combo);

    // Fills the list without touching the text being edited.
    void load(const std::vector<std::string>& entries);
    std::vector<std::string> entries() const;
    bool IsInHistory(const QString& text) const;
    // A text not yet in the list goes on top; a full list first drops its entry at maxEntries - 1.
    void add(const QString& text, int maxEntries);
    // Drops entries from the end until at most maxEntries are left.
    void cutTo(int maxEntries);

private:
    QComboBox* combo;
};
