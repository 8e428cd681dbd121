#include "viewer/StoredColour.h"

#include <array>

namespace {

struct PaletteColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colours 0 to 20 by their stored numbers, as the nearest roles of a Qt palette.
constexpr std::array<PaletteColour, 21> SystemColours{{
    {QPalette::Active, QPalette::Button},            // scroll bar
    {QPalette::Active, QPalette::Window},            // desktop
    {QPalette::Active, QPalette::Highlight},         // active caption
    {QPalette::Inactive, QPalette::Highlight},       // inactive caption
    {QPalette::Active, QPalette::Window},            // menu
    {QPalette::Active, QPalette::Base},              // window
    {QPalette::Active, QPalette::Shadow},            // window frame
    {QPalette::Active, QPalette::WindowText},        // menu text
    {QPalette::Active, QPalette::Text},              // window text
    {QPalette::Active, QPalette::HighlightedText},   // caption text
    {QPalette::Active, QPalette::Window},            // active border
    {QPalette::Active, QPalette::Window},            // inactive border
    {QPalette::Active, QPalette::Dark},              // application workspace
    {QPalette::Active, QPalette::Highlight},         // highlight
    {QPalette::Active, QPalette::HighlightedText},   // highlighted text
    {QPalette::Active, QPalette::Button},            // button face
    {QPalette::Active, QPalette::Dark},              // button shadow
    {QPalette::Disabled, QPalette::Text},            // grey text
    {QPalette::Active, QPalette::ButtonText},        // button text
    {QPalette::Inactive, QPalette::HighlightedText}, // inactive caption text
    {QPalette::Active, QPalette::Light},             // button highlight
}};

} // namespace

StoredColour StoredColour::fromNumber(std::int32_t number)
{
    if (number < LowestSystemColour || number > HighestPlainColour)
        return StoredColour(WindowText);
    return StoredColour(number);
}

StoredColour StoredColour::fromColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return StoredColour(static_cast<std::int32_t>(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16)));
}

QColor StoredColour::colourIn(const QPalette& palette) const
{
    if (number_ < 0) {
        const PaletteColour& system = SystemColours.at(static_cast<std::size_t>(-number_ - 1));
        return palette.color(system.group, system.role);
    }
    return QColor(number_ & 0xFF, (number_ >> 8) & 0xFF, (number_ >> 16) & 0xFF);
}
