#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>
#include <string>

class QLocalServer;
class QLocalSocket;

// One running copy per user, settings file and display. The first copy listens on a local
// socket in a folder of the user's alone; a later copy connects to it, hands it the directory it
// was started with (if any), asks it to bring its main window forward and then ends. Neither
// side talks to a process of another user.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& settingsFileName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's path for this user, settings file and display, from the environment; empty
    // when the user has no private folder to put it in.
    static QString serverNameFor(const QString& settingsFileName);
    // "rummagew-<hash of the settings file's path and the display>": copies that keep their
    // settings in different files, or show their windows on different displays, do not see
    // each other.
    static QString socketNameFor(const QString& settingsFileName, const QString& display);
    // The display the windows go to, from $DISPLAY (":1.0" is ":1") and $WAYLAND_DISPLAY.
    static QString displayOf(const char* x11Display, const char* waylandDisplay);
    // The directory a whole request hands over (empty: none); nothing when it is not a request
    // this program sends: bad base64, or not an absolute path, or a path with a line feed.
    static std::optional<QByteArray> requestedDirectory(const QByteArray& request);

    // True when another copy is running; it has then been asked to come forward. Otherwise this
    // copy becomes the running one and reports later starts through the signals below.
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
    void readRequest(QLocalSocket* socket);
    void actOn(const QByteArray& request);

    QString name;
    QLocalServer* server = nullptr;
};
