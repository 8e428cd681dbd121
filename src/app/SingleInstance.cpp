#include "app/SingleInstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace {

const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
// Followed by the directory's bytes in base64 (a name may hold a line feed) and a line feed.
const QByteArray DirectoryRequest = QByteArrayLiteral("directory ");
constexpr int ConnectTimeoutMs = 1000;
constexpr int WriteTimeoutMs = 1000;
constexpr int HashLength = 12;
constexpr int StartLockTimeoutMs = 5000;

} // namespace

SingleInstance::SingleInstance(const QString& settingsFileName, QObject* parent)
    : QObject(parent)
    , name(serverNameFor(settingsFileName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString& settingsFileName)
{
    const QByteArray hash = QCryptographicHash::hash(settingsFileName.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("rummagew-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash.left(HashLength)));
}

bool SingleInstance::isAnotherInstanceRunning(const std::string& directory)
{
    // Two copies started together must not both find no server and both listen: the check and
    // the listen happen under one lock. A lock that cannot be had in time does not stop the start.
    QLockFile lock(QDir::temp().filePath(name + QStringLiteral(".lock")));
    lock.tryLock(StartLockTimeoutMs);
    if (askRunningInstanceToActivate(directory))
        return true;
    // A copy that cannot listen still runs; later starts just cannot find it.
    listen();
    return false;
}

bool SingleInstance::askRunningInstanceToActivate(const std::string& directory) const
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    if (!directory.empty()) {
        const QByteArray bytes(directory.data(), static_cast<qsizetype>(directory.size()));
        socket.write(DirectoryRequest + bytes.toBase64() + '\n');
    }
    socket.write(ActivateRequest);
    socket.waitForBytesWritten(WriteTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::listen()
{
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (server->listen(name))
        return;
    // Nobody answered on the name, so a socket file left there belongs to a copy that crashed.
    QLocalServer::removeServer(name);
    server->listen(name);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
        readRequests(socket);
    }
}

void SingleInstance::readRequests(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        const QByteArray request = socket->readLine();
        if (request == ActivateRequest)
            emit activationRequested();
        else if (request.startsWith(DirectoryRequest) && request.endsWith('\n'))
            emit directoryRequested(QByteArray::fromBase64(request.mid(DirectoryRequest.size()).chopped(1)));
    }
}
