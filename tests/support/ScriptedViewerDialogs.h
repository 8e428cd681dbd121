#pragma once

#include "viewer/ViewerDialogs.h"

#include <QFont>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Answers the viewer's save and font dialogs as a user would, and keeps what each was offered.
class ScriptedViewerDialogs final : public ViewerDialogs {
public:
    std::optional<std::string> saveName; // the name the user confirms; none: Cancel
    std::optional<FontChoice> font;      // none: Cancel
    std::vector<std::string> offeredNames;
    std::optional<int> line;                       // the line chosen to go to; none: Cancel
    std::vector<std::pair<int, int>> offeredLines; // the current line and the last, each time

    std::optional<std::string> chooseSaveName(QWidget*, const std::string& lastName, const std::string&) override
    {
        offeredNames.push_back(lastName);
        return saveName;
    }
    std::optional<FontChoice> chooseFont(QWidget*, const QFont&, StoredColour) override { return font; }
    std::optional<int> chooseLine(QWidget*, int current, int last) override
    {
        offeredLines.push_back({current, last});
        return line;
    }
};
