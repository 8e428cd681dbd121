/*
 * Small helpers for the look and placement of windows: fonts, text colour, centring and coming to
 * the front.
 */
#include "widgets/DesignedLook.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

QFont pixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Starting from the widget's present palette keeps its other colours, such as the background.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

void centreOnScreen(QWidget& window)
{
    const QWidget* parent = window.parentWidget();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Moving the frame, not the client area, keeps Qt from centring the window again itself.
    QRect frame = window.frameGeometry();
    // The available geometry leaves out panels and docks. In an area 1920 wide from x = 0, a frame
    // 400 wide lands at about x = 760.
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void bringToFront(QWidget& window)
{
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    // Raising changes the stacking order and activating asks for the keyboard focus; neither does
    // the other's part.
    window.raise();
    window.activateWindow();
}
