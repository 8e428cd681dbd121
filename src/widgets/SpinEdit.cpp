/*
 * A spin box that accepts digits and signs in any arrangement and leaves it to valueFromText to
 * make a value in range of them.
 */
#include "widgets/SpinEdit.h"

#include <QLineEdit>

#include <algorithm>

void SpinEdit::setMaxLength(int characters)
{
    lineEdit()->setMaxLength(characters);
}

int SpinEdit::valueOfText() const
{
    return valueFromText(cleanText());
}

QValidator::State SpinEdit::validate(QString& text, int&) const
{
    // Digits and signs may be typed; whatever they make up is taken by valueFromText's rule.
    const bool typable = std::all_of(text.cbegin(), text.cend(), [](QChar character) {
        return (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
            || character == QLatin1Char('+') || character == QLatin1Char('-');
    });
    return typable ? QValidator::Acceptable : QValidator::Invalid;
}

int SpinEdit::valueFromText(const QString& text) const
{
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (!isNumber)
        return minimum();
    // With bounds 1 to 99, "250" gives 99 and "0" gives 1, while "5-" is no number and has already
    // given the minimum.
    return std::clamp(number, minimum(), maximum());
}

// Does nothing, in place of the base class's version, so the typed text is not rewritten here.
void SpinEdit::fixup(QString&) const
{
}
