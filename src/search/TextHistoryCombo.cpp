#include "search/TextHistoryCombo.h"

#include <QComboBox>
#include <QValidator>

namespace {

// A search matches within one line: a text pasted or dropped with a line feed in it is refused
// whole, as Return cannot type one.
class OneLineText : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return input.contains(QLatin1Char('\n')) ? Invalid : Acceptable;
    }
};

} // namespace

TextHistoryCombo::TextHistoryCombo(QComboBox* combo)
    : combo(combo)
{
    // The drop-down offers the history; it never completes what is typed, so the text searched
    // is the text typed (a completion would also match the list ignoring case on Enter).
    if (!combo)
        return;
    combo->setCompleter(nullptr);
    combo->setValidator(new OneLineText(combo));
}

void TextHistoryCombo::load(const std::vector<std::string>& entries)
{
    const QString editedText = combo->currentText();
    for (const std::string& entry : entries)
        combo->addItem(QString::fromStdString(entry));
    combo->setCurrentIndex(-1);
    combo->setEditText(editedText);
}

std::vector<std::string> TextHistoryCombo::entries() const
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.push_back(combo->itemText(i).toStdString());
    return texts;
}

bool TextHistoryCombo::IsInHistory(const QString& text) const
{
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

void TextHistoryCombo::add(const QString& text, int maxEntries)
{
    if (IsInHistory(text))
        return;
    // Removing or inserting items moves the combo's current item, which would replace the text
    // being searched for.
    if (combo->count() >= maxEntries)
        combo->removeItem(maxEntries - 1);
    combo->insertItem(0, text);
    combo->setEditText(text);
}

void TextHistoryCombo::cutTo(int maxEntries)
{
    const QString editedText = combo->currentText();
    while (combo->count() > maxEntries)
        combo->removeItem(combo->count() - 1);
    combo->setEditText(editedText);
}
