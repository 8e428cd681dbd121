#pragma once

#include <QLabel>

#include <cstdint>

// A count shown as the decimal text of its label, written only when it changed: writing a
// label for every file took longer than searching many of the files.
//
// A screen reader reads a label by its accessible name alone; the form names each counter after
// its heading, and the count is added to that name, so that it reads "Total Dirs: 12".
class CounterLabel {
public:
    explicit CounterLabel(QLabel* label)
        : label(label)
        , heading(label ? label->accessibleName() : QString())
    {
        if (label)
            write(label->text());
    }

    void reset()
    {
        write(QStringLiteral("0"));
        shownCount = 0;
    }
    void show(std::uint64_t count)
    {
        if (count == shownCount)
            return;
        write(QString::number(count));
        shownCount = count;
    }

private:
    void write(const QString& number)
    {
        label->setText(number);
        if (!heading.isEmpty())
            label->setAccessibleName(heading + QLatin1Char(' ') + number);
    }

    QLabel* label;
    QString heading;
    std::uint64_t shownCount = 0;
};
