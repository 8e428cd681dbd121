#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// A colour as the settings file stores it: 0x00BBGGRR for a plain colour (a high byte of 0x01
// or 0x02, a palette flag, is taken and ignored), or -(n + 1) for system colour n, so that -9 is the
// window-text colour. A system colour follows the desktop's palette.
class StoredColour {
public:
    static constexpr std::int32_t WindowText = -9;
    static constexpr std::int32_t LowestSystemColour = -21;
    static constexpr std::int32_t HighestPlainColour = 0x02FFFFFF;

    // A number outside the stored range gives the window-text colour.
    static StoredColour fromNumber(std::int32_t number);
    static StoredColour fromColour(const QColor& colour);

    std::int32_t number() const { return number_; }
    bool isSystemColour() const { return number_ < 0; }
    QColor colourIn(const QPalette& palette) const;

private:
    explicit StoredColour(std::int32_t number)
        : number_(number) {}
    std::int32_t number_ = WindowText;
};
