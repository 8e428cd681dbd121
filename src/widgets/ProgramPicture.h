#pragma once

class QIcon;
class QPixmap;

// The program's own drawing, kept as one vector picture so that every size is rendered from it.

// The 32 x 32 picture shown in the main window and the About box.
QPixmap programPicture();

// The window icon: the same drawing at 16, 32, 48 and 64 pixels.
QIcon programIcon();
