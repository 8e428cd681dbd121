#pragma once

#include "scan/SearchBuffers.h"
#include "search/TfrmRummageW.h"
#include "settings/IniFile.h"
#include "support/ScriptedMessageBoxes.h"

#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

// A main window over a settings file of its own in a temporary directory, its message boxes
// answered by a script.
struct WindowSession {
    QTemporaryDir settings;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<TfrmRummageW> window;

    std::string iniPath() const { return settings.filePath(QStringLiteral("rummagew.INI")).toStdString(); }
    IniFile ini() const { return IniFile(iniPath()); }
    void start(const BufferAllocator& allocator = SearchBuffers::allocateWithoutThrowing)
    {
        window = std::make_unique<TfrmRummageW>(iniPath(), boxes, nullptr, allocator);
    }
    // Destroys the window, which writes its settings.
    void stop() { window.reset(); }

    // Find, as a user starts it with the text typed.
    void find(const QString& text = QStringLiteral("needle"))
    {
        control<QComboBox>("cmbText")->setEditText(text);
        control<QPushButton>("btnStartSearch")->click();
    }
    QListView* list() const { return control<QListView>("ListBox1"); }
    // The result list's entries, top down.
    QStringList listed() const
    {
        QStringList entries;
        const QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            entries.append(model->index(row, 0).data().toString());
        return entries;
    }

    // The texts of the search text's drop-down, newest first.
    QStringList history() const
    {
        QStringList entries;
        auto* text = control<QComboBox>("cmbText");
        for (int i = 0; i < text->count(); ++i)
            entries.append(text->itemText(i));
        return entries;
    }

    template <typename T> T* control(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
};
