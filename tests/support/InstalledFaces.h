#pragma once

#include <QFontDatabase>
#include <QStringList>

// The scalable faces this machine has, in the font database's order. A test that chooses a font
// takes it from here: a face named in a test may be missing where the test runs.
inline QStringList installedScalableFaces()
{
    QStringList faces;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            faces.append(family);
    }
    return faces;
}
