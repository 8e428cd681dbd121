#pragma once

#include <QLabel>

#include <cstdint>

// A running count shown as the decimal text of its label. The count is kept as a number and
// written to the label when the window is about to paint: writing a label for every file took
// longer than searching many of the files.
class CounterLabel {
public:
    explicit CounterLabel(QLabel* label)
        : label(label)
    {
    }

    void reset()
    {
        count = 0;
        label->setText(QStringLiteral("0"));
        shownCount = 0;
    }
    void advance() { ++count; }
    void show()
    {
        if (count == shownCount)
            return;
        label->setText(QString::number(count));
        shownCount = count;
    }

private:
    QLabel* label;
    std::uint64_t count = 0;
    std::uint64_t shownCount = 0;
};
