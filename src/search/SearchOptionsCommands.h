#pragma once

#include "settings/SearchOptions.h"
#include "walk/Exclusions.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class MessageBoxes;
class QAction;
class QLabel;
class QMenu;
class QWidget;

// The main window's side of the search options: Options "&Search..." and its dialog, the options
// each search starts with, read from the settings file then, and after a run the account of what
// they left out, in the tool tips of "Total Files:" and its counter.
class SearchOptionsCommands : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QMenu* optionsMenu;
        QLabel* totalFilesHeading;
        QLabel* totalFiles;
    };

    // mayOpen answers whether the window is idle; showHints whether its hints are on.
    SearchOptionsCommands(QWidget& window, Controls controls, std::string iniFileName, MessageBoxes& boxes,
        std::function<bool()> mayOpen, std::function<bool()> showHints);

    SearchOptions forSearch() const;
    // The designed tool tips when the options were off, otherwise the account added to them.
    void showAccount(const SearchOptions& used, const Exclusions& excluded);
    static QString accountText(const Exclusions& excluded);

private:
    void SearchOptions1Click();

    QWidget& window;
    Controls controls;
    std::string iniFileName;
    MessageBoxes& boxes;
    std::function<bool()> mayOpen;
    std::function<bool()> showHints;
    QString designedTip;
};
