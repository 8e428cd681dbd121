/*
 * Forwards the main window's calls, arguments unchanged, to the file viewer it was built with. It
 * holds a reference and owns nothing, so the viewer must outlive it.
 */
#pragma once

#include "search/ViewerWindow.h"
#include "viewer/TfrmFileViewer.h"

// The main window's view of the file viewer.
class ViewerLink final : public ViewerWindow {
public:
    explicit ViewerLink(TfrmFileViewer& viewer)
        : viewer(viewer) {}

    bool QuerySaveChanges() override { return viewer.QuerySaveChanges(); }
    void closeViewer() override { viewer.close(); }
    bool isViewerVisible() const override { return viewer.isVisible(); }
    void openListedFile(const std::string& path, const QString& searchText, bool ignoreCase,
        SearchType searchType) override
    {
        viewer.openListedFile(path, searchText, ignoreCase, searchType);
    }
    void openListedFileAt(const std::string& path, const QString& searchText, bool ignoreCase, int line, int column,
        int length) override
    {
        viewer.openListedFileAt(path, searchText, ignoreCase, line, column, length);
    }
    void whenSaved(QObject& context, std::function<void(const std::string&)> saved) override
    {
        // With context as the receiver, Qt ends the connection when context is destroyed, so saved
        // may use whatever lives as long as context does.
        QObject::connect(&viewer, &TfrmFileViewer::fileSaved, &context, std::move(saved));
    }

private:
    TfrmFileViewer& viewer;
};
