/*
 * Works out whether a window placed at a stored position could still be taken hold of, and if not,
 * the closest place where it can. reachablePosition turns the window and every screen into 64-bit
 * spans, returns the position untouched at the first screen where canBeGrabbed holds, and
 * otherwise clamps it into the screen with the smallest gap. moveWithinReach supplies the live
 * screens and the size of the window's frame, and applies the result.
 */
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Rectangles in 64 bits: a stored position near the end of the int range plus a window's size
// does not fit in a QRect.
struct Span {
    std::int64_t left, top, right, bottom; // right and bottom exclusive
};

Span spanOf(QPoint position, QSize size)
{
    return {position.x(), position.y(), std::int64_t(position.x()) + size.width(),
        std::int64_t(position.y()) + size.height()};
}

Span spanOf(const QRect& rect)
{
    // Goes through the size because QRect::right() is the last column inside: a screen 1920 wide
    // at 0 has right() 1919, while the span needs 1920.
    return spanOf(rect.topLeft(), rect.size());
}

std::int64_t overlap(std::int64_t from, std::int64_t to, std::int64_t otherFrom, std::int64_t otherTo)
{
    return std::max<std::int64_t>(0, std::min(to, otherTo) - std::max(from, otherFrom));
}

// Zero when the ranges touch or overlap. A window over 2000..2800 is 80 away from a screen over
// 0..1920.
std::int64_t gap(std::int64_t from, std::int64_t to, std::int64_t otherFrom, std::int64_t otherTo)
{
    return std::max<std::int64_t>({0, otherFrom - to, from - otherTo});
}

constexpr int TitleBandHeight = 24;
constexpr int TitleBandWidth = 48;

// The band must lie on one screen in its full height, but only 48 columns of it need to show. A
// window 800 wide at x = -752 on a screen starting at 0 just passes; at -753 it fails, as it does
// with its top at -1, where 23 of the 24 rows remain.
bool canBeGrabbed(const Span& window, const Span& screen)
{
    const Span band{window.left, window.top, window.right,
        std::min(window.bottom, window.top + TitleBandHeight)};
    // A window narrower than 48 has to show its whole width; asking 48 of it could never succeed.
    const std::int64_t wide = std::min<std::int64_t>(TitleBandWidth, window.right - window.left);
    const std::int64_t high = band.bottom - band.top;
    return overlap(band.left, band.right, screen.left, screen.right) >= wide
        && overlap(band.top, band.bottom, screen.top, screen.bottom) >= high;
}

// With a length of 800 in the area 0..1920 the last start is 1120, so 1500 becomes 1120 and -300
// becomes 0. The max also keeps the bounds in order, which std::clamp requires.
int clampedInto(std::int64_t from, std::int64_t length, std::int64_t areaFrom, std::int64_t areaTo)
{
    // A window larger than the screen keeps its top left corner on it.
    const std::int64_t last = std::max(areaFrom, areaTo - length);
    return static_cast<int>(std::clamp(from, areaFrom, last));
}

} // namespace

QPoint reachablePosition(QPoint position, QSize size, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return position;
    const Span window = spanOf(position, size);
    // Points into `areas`, which is filled before the search begins so that no reallocation can
    // move the spans. With at least one screen it is set by the time it is used, since any real
    // distance is below the starting maximum.
    const Span* nearest = nullptr;
    std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
    std::vector<Span> areas;
    areas.reserve(static_cast<std::size_t>(screens.size()));
    for (const QRect& screen : screens)
        areas.push_back(spanOf(screen));
    for (const Span& area : areas) {
        if (canBeGrabbed(window, area))
            return position;
        const std::int64_t across = gap(window.left, window.right, area.left, area.right);
        const std::int64_t down = gap(window.top, window.bottom, area.top, area.bottom);
        // Squares of coordinates near the int range would overflow; the larger gap will do.
        const std::int64_t distance = std::max(across, down);
        // Strictly less, so of two equally near screens the earlier in the list wins.
        if (distance < nearestDistance) {
            nearest = &area;
            nearestDistance = distance;
        }
    }
    return {clampedInto(window.left, size.width(), nearest->left, nearest->right),
        clampedInto(window.top, size.height(), nearest->top, nearest->bottom)};
}

void moveWithinReach(QWidget& window, QPoint position)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    // move() places the corner of the frame, so the size has to be the frame's too, not that of
    // the contents alone.
    window.move(reachablePosition(position, window.frameGeometry().size(), screens));
}
