// Draws the program's vector picture as the PNG sizes of the icon theme, at build time, so
// that the installed icons can never drift from the picture the window itself shows.
//   render_icons PICTURE.svg OUTPUT_DIRECTORY NAME SIZE...
// writes OUTPUT_DIRECTORY/<SIZE>x<SIZE>/apps/NAME.png for each SIZE.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The picture holds no text, so rendering needs no application object and no display.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    if (arguments.size() < 5) {
        std::fputs("usage: render_icons PICTURE.svg OUTPUT_DIRECTORY NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(arguments[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icons: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    for (qsizetype index = 4; index < arguments.size(); ++index) {
        bool isNumber = false;
        const int size = arguments[index].toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "render_icons: bad size %s\n", qPrintable(arguments[index]));
            return 2;
        }
        const QString directory = QStringLiteral("%1/%2x%2/apps").arg(arguments[2]).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString file = directory + QLatin1Char('/') + arguments[3] + QStringLiteral(".png");
        if (!QDir().mkpath(directory) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
