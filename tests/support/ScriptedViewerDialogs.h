#pragma once

#include "viewer/ViewerDialogs.h"

#include <QFont>

#include <optional>
#include <string>
#include <vector>

// Answers the viewer's save and font dialogs as a user would, and keeps what each was offered.
class ScriptedViewerDialogs final : public ViewerDialogs {
public:
    std::optional<std::string> saveName; // the name the user confirms; none: Cancel
    std::optional<FontChoice> font;      // none: Cancel
    std::vector<std::string> offeredNames;

    std::optional<std::string> chooseSaveName(QWidget*, const std::string& lastName, const std::string&) override
    {
        offeredNames.push_back(lastName);
        return saveName;
    }
    std::optional<FontChoice> chooseFont(QWidget*, const QFont&, StoredColour) override { return font; }
};
