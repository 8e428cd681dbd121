#pragma once

#include <QFlags>

// The choices and the command a find or replace dialog hands over, a bit each.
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
