#pragma once

#include <QFont>

#include <optional>
#include <string>

class QWidget;

// The viewer's file and font dialogs, behind an interface so that tests can answer them.
class ViewerDialogs {
public:
    virtual ~ViewerDialogs() = default;
    // The save dialog ("Save As", overwrite question); offers `lastName` again, and starts in
    // `folder` when there is none.
    virtual std::optional<std::string> chooseSaveName(QWidget* parent, const std::string& lastName,
        const std::string& folder) = 0;
    // The font dialog, fixed-pitch families only.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) = 0;
};

class QtViewerDialogs final : public ViewerDialogs {
public:
    std::optional<std::string> chooseSaveName(QWidget* parent, const std::string& lastName,
        const std::string& folder) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& current) override;
};
