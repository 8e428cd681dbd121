#pragma once

#include <QLabel>

#include <cstdint>

// A count shown as the decimal text of its label, written only when it changed: writing a
// label for every file took longer than searching many of the files.
class CounterLabel {
public:
    explicit CounterLabel(QLabel* label)
        : label(label)
    {
    }

    void reset()
    {
        label->setText(QStringLiteral("0"));
        shownCount = 0;
    }
    void show(std::uint64_t count)
    {
        if (count == shownCount)
            return;
        label->setText(QString::number(count));
        shownCount = count;
    }

private:
    QLabel* label;
    std::uint64_t shownCount = 0;
};
