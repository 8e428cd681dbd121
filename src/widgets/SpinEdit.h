#pragma once

#include <QSpinBox>

// A spin box whose text always stands for a value in range: a text that is not a whole number
// counts as the minimum, a number outside the bounds as the nearer bound. A plain QSpinBox would
// instead go back to its last valid value when the text is out of range.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

    void setMaxLength(int characters);
    // The value the text stands for now, before the box has taken it over.
    int valueOfText() const;

protected:
    QValidator::State validate(QString& text, int& position) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& text) const override;
};
