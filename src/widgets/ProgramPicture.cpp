/*
 * Renders the program's SVG resource onto transparent square pixmaps, either one of fixed size or
 * a set that forms an icon.
 */
#include "widgets/ProgramPicture.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>

namespace {

constexpr int PictureSize = 32;
constexpr std::array IconSizes{16, 32, 48, 64};

QPixmap renderPicture(QSvgRenderer& renderer, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels, so it must be cleared before the drawing is laid over
    // it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

} // namespace

QPixmap programPicture()
{
    QSvgRenderer renderer(QStringLiteral(":/forms/rummage.svg"));
    return renderPicture(renderer, PictureSize);
}

QIcon programIcon()
{
    QSvgRenderer renderer(QStringLiteral(":/forms/rummage.svg"));
    QIcon icon;
    // One renderer serves all sizes, so the SVG is loaded once per icon.
    for (int size : IconSizes)
        icon.addPixmap(renderPicture(renderer, size));
    return icon;
}
