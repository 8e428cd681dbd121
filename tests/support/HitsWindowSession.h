#pragma once

#include "hits/HitsModel.h"
#include "hits/HitsWindow.h"
#include "search/MainWindowHits.h"
#include "support/TestFiles.h"
#include "support/ViewerWindowSession.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QtTest>

// The main window, the viewer and the Hits window as the program wires them, over a small tree.
struct Session : ViewerWindowSession {
    QTemporaryDir tree;

    Session()
    {
        writeTestFile(tree.path(), "a.txt", "needle x\nnone\nab needle NEEDLE\n");
        writeTestFile(tree.path(), "b.txt", "one Needle");
        writeTestFile(tree.path(), "c.txt", "nothing\n");
        ini().writeString("StartLocation", "Directory", tree.path().toStdString());
        startWithViewer();
    }
    void select(std::initializer_list<int> rows)
    {
        list()->selectionModel()->clearSelection();
        for (const int row : rows)
            list()->selectionModel()->select(list()->model()->index(row, 0), QItemSelectionModel::Select);
    }
    HitsWindow& hits() const { return *window->hitsWindow().window(); }
    QString status() const { return hits().findChild<QLabel*>(QStringLiteral("hitsStatus"))->text(); }
    // The rows as "path-name (count)" headings and "N:text" lines, once the search is over.
    QStringList rows() const
    {
        // Every file's heading says it is done once its parts are in.
        QStringList shown;
        QCoreApplication::processEvents(); // the window follows the list on the next turn
        if (!QTest::qWaitFor([this] { return !hits().isSearching(); }, 10000))
            return {QStringLiteral("still searching")};
        QCoreApplication::processEvents();
        HitsModel& model = hits().model();
        for (int row = 0; row < model.rowCount(); ++row) {
            QString text = model.data(model.index(row, 0)).toString();
            shown.append(text.replace(tree.path() + u'/', QString()));
        }
        return shown;
    }
    QString path(const char* name) const { return tree.filePath(QString::fromLatin1(name)); }
};
