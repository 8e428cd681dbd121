#pragma once

// What the viewer's benchmarks share: boxes and dialogs that answer at once, the longest stall
// of the event loop, and the figures of several runs printed as table rows.

#include "viewer/ViewerDialogs.h"
#include "widgets/MessageBoxes.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct FirstButton final : MessageBoxes {
    MessageButton ask(QWidget*, MessageKind, const QString& text, const std::vector<MessageButton>& buttons) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return buttons.front();
    }
    bool showMessageWithCheckBox(QWidget*, const QString& text, const QString&) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return false;
    }
};

struct NoDialogs final : ViewerDialogs {
    std::optional<std::string> chooseSaveName(QWidget*, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<FontChoice> chooseFont(QWidget*, const QFont&, StoredColour) override { return std::nullopt; }
    std::optional<int> chooseLine(QWidget*, int, int) override { return std::nullopt; }
};

// The longest time between two turns of the event loop while it runs, nested loops included.
class StallMeter {
public:
    StallMeter()
    {
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.start();
        });
        sinceTick.start();
        ticker.start();
    }
    // Up to now: a freeze that ends the measured work has had no tick after it yet.
    double longestMilliseconds() const { return double(std::max(longest, sinceTick.nsecsElapsed())) / 1e6; }

private:
    QTimer ticker;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
};

// Each figure's values over the runs, printed in the order first recorded as
// "| name | mean | fastest |".
class BenchFigures {
public:
    void record(const std::string& name, double value)
    {
        if (values.find(name) == values.end())
            order.push_back(name);
        values[name].push_back(value);
    }
    void print() const
    {
        for (const std::string& name : order) {
            const std::vector<double>& times = values.at(name);
            double sum = 0;
            for (const double time : times)
                sum += time;
            std::printf("| %s | %.0f | %.0f |\n", name.c_str(), sum / double(times.size()),
                *std::min_element(times.begin(), times.end()));
        }
    }

private:
    std::map<std::string, std::vector<double>> values;
    std::vector<std::string> order;
};
