#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// The designed layouts were drawn in pixels: fonts are sized in pixels so that they do not grow
// with the screen's dpi.
QFont pixelFont(const QString& family, int pixels, bool bold = false);

// Sets the colour of a widget's text in every role a label, box or button draws it with.
void setTextColour(QWidget* widget, const QColor& colour);

// Centres a top-level window on the screen that holds it (the primary one when it has none yet).
void centreOnScreen(QWidget& window);

// Shows a window and brings it to the front; a maximised window stays maximised, only a
// minimised one is restored.
void bringToFront(QWidget& window);
