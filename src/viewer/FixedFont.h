#pragma once

#include "viewer/StoredColour.h"

#include <QFont>
#include <QString>

// The editor's font as the viewer keeps it: colour, name, size and style. The name may be one no
// font on this machine carries (the stored default "Fixedsys"); the text is then drawn in the
// system's fixed-pitch font, so the editor never shows proportional text.
struct FixedFont {
    static constexpr const char* DefaultName = "Fixedsys";
    static constexpr int DefaultSize = 10;

    StoredColour colour = StoredColour::fromNumber(StoredColour::WindowText);
    QString name = QString::fromLatin1(DefaultName);
    int size = DefaultSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // Exactly the name of an installed fixed-pitch family.
    static bool isAcceptableName(const QString& name);
    // The font the text is drawn in.
    QFont renderedFont() const;
    // Name, size and style of a font, as the font dialog hands it back; the colour stays. The
    // face the text was drawn in instead of a missing one leaves the name as it was.
    void takeFrom(const QFont& font);
};
