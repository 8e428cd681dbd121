#pragma once

#include <QObject>
#include <QString>

#include <string>

class QLocalServer;
class QLocalSocket;

// One running copy per user and settings file. The first copy listens on a local socket; a later
// copy connects to it, hands it the directory it was started with (if any), asks it to bring its
// main window forward and then ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& settingsFileName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "rummagew-<user id>-<hash of the settings file's path>": copies that keep their settings
    // in different files do not see each other.
    static QString serverNameFor(const QString& settingsFileName);

    // True when another copy is running; it has then been asked to come forward. Otherwise this
    // copy becomes the running one and reports later starts through activationRequested.
    bool isAnotherInstanceRunning(const std::string& directory = {});

    QString serverName() const { return name; }

signals:
    // A later start's directory, by its bytes; activationRequested follows.
    void directoryRequested(const QByteArray& directory);
    void activationRequested();

private:
    bool askRunningInstanceToActivate(const std::string& directory) const;
    void listen();
    void acceptConnections();
    void readRequests(QLocalSocket* socket);

    QString name;
    QLocalServer* server = nullptr;
};
