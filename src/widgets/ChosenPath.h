#pragma once

#include <QString>

#include <string>

// The file a file dialog's text stands for. A dialog shows a name that is not valid UTF-8 with
// U+FFFD in place of its bad bytes, so its text no longer names that file: a part of the path
// that does not exist as spelt is taken to be the one entry of its folder shown as that text.
// A part that exists as spelt, or that no entry or several show as, stays as spelt.
std::string chosenPath(const QString& text);
