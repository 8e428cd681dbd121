#pragma once

#include "support/ScriptedMessageBoxes.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

// A dialog over a settings file of its own in a temporary directory, its message boxes
// answered by a script; the test makes the dialog and shows it.
template <typename Dialog> struct DialogSession {
    QTemporaryDir directory;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<Dialog> dialog;

    QString iniPath() const { return directory.filePath(QStringLiteral("rummagew.INI")); }
    void store(const QByteArray& text) const
    {
        QFile file(iniPath());
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    QByteArray stored() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
    template <typename T> T* control(const char* name) const
    {
        T* found = dialog->template findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
};
