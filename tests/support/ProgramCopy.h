#pragma once

#include "app/SingleInstance.h"
#include "settings/SettingsFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// A copy of the built program in a directory of its own, so its settings file and its instance
// server belong to the test and not to the user.
class ProgramCopy {
public:
    bool create()
    {
        if (!directory.isValid())
            return false;
        path = QDir(QFileInfo(directory.path()).canonicalFilePath()).filePath(QStringLiteral("rummagew"));
        if (!QFile::copy(QStringLiteral(RUMMAGEW_PATH), path))
            return false;
        settingsFile = QString::fromStdString(settingsFileFor(path.toStdString(), nullptr, nullptr));
        serverName = SingleInstance::serverNameFor(settingsFile);
        return true;
    }

    std::unique_ptr<QProcess> start(QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels,
        const QStringList& arguments = {}, const QString& workingDirectory = {}) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), directory.path());
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(channels);
        process->setWorkingDirectory(workingDirectory);
        process->start(path, arguments);
        return process;
    }

    // The running program answers on its instance server once its window is up.
    bool isListening() const
    {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        return probe.waitForConnected(100);
    }

    QTemporaryDir directory;
    QString path;
    QString settingsFile;
    QString serverName;
};
