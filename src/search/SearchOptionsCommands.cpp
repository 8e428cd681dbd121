/*
 * Adds the search options item to the options menu, opens its dialog when the window allows it,
 * and shows in tool tips what a search left out. The dialog is given the name of the settings file
 * and forSearch reads that file anew on each call, so no copy of the options is kept here that
 * could grow stale.
 */
#include "search/SearchOptionsCommands.h"

#include "dialogs/TfrmSearchOptions.h"
#include "settings/IniFile.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

SearchOptionsCommands::SearchOptionsCommands(QWidget& window, Controls controls, std::string iniFileName,
    MessageBoxes& boxes, std::function<bool()> mayOpen, std::function<bool()> showHints)
    : QObject(&window)
    , window(window)
    , controls(controls)
    , iniFileName(std::move(iniFileName))
    , boxes(boxes)
    , mayOpen(std::move(mayOpen))
    , showHints(std::move(showHints))
    , designedTip(controls.totalFilesHeading->toolTip())
{
    QAction* item = controls.optionsMenu->addAction(QStringLiteral("&Search..."));
    item->setObjectName(QStringLiteral("SearchOptions1"));
    connect(item, &QAction::triggered, this, &SearchOptionsCommands::SearchOptions1Click);
}

SearchOptions SearchOptionsCommands::forSearch() const
{
    return SearchOptions::read(IniFile(iniFileName).read());
}

// With no hidden entries %6 becomes empty; with 2 the text ends in ", 2 hidden".
QString SearchOptionsCommands::accountText(const Exclusions& excluded)
{
    return QStringLiteral("Left out by the search options: %1 excluded folders, %2 excluded files, %3 too big, "
                          "%4 binary, %5 by .gitignore%6")
        .arg(excluded.folders)
        .arg(excluded.files)
        .arg(excluded.tooBig)
        .arg(excluded.binary)
        .arg(excluded.ignored)
        .arg(excluded.hidden > 0 ? QStringLiteral(", %1 hidden").arg(excluded.hidden) : QString());
}

void SearchOptionsCommands::showAccount(const SearchOptions& used, const Exclusions& excluded)
{
    // Built from the tip saved in the constructor, not from the one now shown, so the account of a
    // new run replaces the last one instead of being added to it.
    const QString tip = used == SearchOptions() ? designedTip : designedTip + QLatin1Char('\n') + accountText(excluded);
    controls.totalFilesHeading->setToolTip(tip);
    controls.totalFiles->setToolTip(tip);
}

void SearchOptionsCommands::SearchOptions1Click()
{
    if (!mayOpen())
        return;
    TfrmSearchOptions frmSearchOptions(iniFileName, showHints(), boxes, &window);
    frmSearchOptions.exec();
}
