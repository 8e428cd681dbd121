#pragma once

#include "viewer/StoredColour.h"

#include <QFont>

#include <optional>
#include <string>

class QWidget;

// What the font dialog hands back: the font, and the colour of the text.
struct FontChoice {
    QFont font;
    StoredColour colour;
};

// The viewer's file and font dialogs, behind an interface so that tests can answer them.
class ViewerDialogs {
public:
    virtual ~ViewerDialogs() = default;
    // The save dialog ("Save As", overwrite question); offers `lastName` again, and starts in
    // `folder` when there is none.
    virtual std::optional<std::string> chooseSaveName(QWidget* parent, const std::string& lastName,
        const std::string& folder)
        = 0;
    // The font dialog, fixed-pitch families only, with the colour of the text.
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const QFont& current, StoredColour colour) = 0;
    // "Go to Line": a line from 1 to `last`, `current` offered.
    virtual std::optional<int> chooseLine(QWidget* parent, int current, int last) = 0;
};

class QtViewerDialogs final : public ViewerDialogs {
public:
    std::optional<std::string> chooseSaveName(QWidget* parent, const std::string& lastName,
        const std::string& folder) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const QFont& current, StoredColour colour) override;
    std::optional<int> chooseLine(QWidget* parent, int current, int last) override;
};
