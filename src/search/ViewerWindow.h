#pragma once

#include "match/SearchType.h"

#include <QObject>
#include <QString>

#include <functional>

#include <string>

// What the main window asks of the file viewer before it searches or closes.
class ViewerWindow {
public:
    virtual ~ViewerWindow() = default;
    // False only when the user cancels the question about unsaved changes.
    virtual bool QuerySaveChanges() = 0;
    // Closes the viewer, asking QuerySaveChanges first; the viewer stays open when it answers false.
    virtual void closeViewer() = 0;
    virtual bool isViewerVisible() const = 0;
    // Edit: shows a listed file on the first occurrence of the search text (the first match,
    // for a regular expression), after asking about unsaved changes.
    virtual void openListedFile(const std::string& path, const QString& searchText, bool ignoreCase,
        SearchType searchType)
        = 0;
    // The same with a hit's place selected: length bytes from column of line (from 1), as the
    // hits count them (see TextPlace); a
    // viewer that cannot place it opens the file on its first occurrence.
    virtual void openListedFileAt(const std::string& path, const QString& searchText, bool ignoreCase, int /*line*/,
        int /*column*/, int /*length*/)
    {
        openListedFile(path, searchText, ignoreCase, SearchType::AnyOccurrence);
    }
    // Calls saved with the path of each file the viewer writes, while context lives.
    virtual void whenSaved(QObject& /*context*/, std::function<void(const std::string&)> /*saved*/) {}
};

// Stands in while the program has no viewer: nothing is ever unsaved.
class AbsentViewer final : public ViewerWindow {
public:
    bool QuerySaveChanges() override { return true; }
    void closeViewer() override {}
    bool isViewerVisible() const override { return false; }
    void openListedFile(const std::string&, const QString&, bool, SearchType) override {}
};
