#pragma once

#include <QFlags>

// The option set of the find and replace dialogs, named as the old common dialogs named them.
enum FindOption : unsigned {
    frDown = 0x1,
    frFindNext = 0x2,
    frMatchCase = 0x4,
    frWholeWord = 0x8,
    frReplace = 0x10,
    frReplaceAll = 0x20,
};
Q_DECLARE_FLAGS(FindOptions, FindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FindOptions)
