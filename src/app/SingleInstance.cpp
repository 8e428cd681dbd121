#include "app/SingleInstance.h"

#include "app/UserOnlySockets.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// A request is an optional directory line, then the activate line, which ends it.
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
// Followed by the directory's bytes in base64 and a line feed.
const QByteArray DirectoryRequest = QByteArrayLiteral("directory ");
// A path of PATH_MAX bytes in base64, with room to spare; a longer request is not ours.
constexpr qsizetype MaxRequestBytes = 8192;
constexpr int ConnectTimeoutMs = 1000;
constexpr int WriteTimeoutMs = 1000;
constexpr int HashLength = 12;
constexpr int StartLockTimeoutMs = 5000;

bool isWholeRequest(const QByteArray& bytes)
{
    return bytes == ActivateRequest || bytes.endsWith('\n' + ActivateRequest);
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsFileName, QObject* parent)
    : QObject(parent)
    , name(serverNameFor(settingsFileName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString& settingsFileName)
{
    const std::string folder = UserOnlySockets::privateFolder(std::getenv("XDG_RUNTIME_DIR"),
        QFile::encodeName(QDir::tempPath()).toStdString(), ::getuid());
    if (folder.empty())
        return {};
    const QString display = displayOf(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    return QFile::decodeName(folder.c_str()) + QLatin1Char('/') + socketNameFor(settingsFileName, display);
}

QString SingleInstance::socketNameFor(const QString& settingsFileName, const QString& display)
{
    const QByteArray key = settingsFileName.toUtf8() + '\0' + display.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("rummagew-") + QString::fromLatin1(hash.left(HashLength));
}

QString SingleInstance::displayOf(const char* x11Display, const char* waylandDisplay)
{
    QString x11 = QString::fromLocal8Bit(x11Display ? x11Display : "");
    // The screen number picks a screen of the same server.
    const qsizetype screen = x11.indexOf(QLatin1Char('.'), x11.lastIndexOf(QLatin1Char(':')) + 1);
    if (x11.contains(QLatin1Char(':')) && screen >= 0)
        x11.truncate(screen);
    return x11 + QLatin1Char('\n') + QString::fromLocal8Bit(waylandDisplay ? waylandDisplay : "");
}

std::optional<QByteArray> SingleInstance::requestedDirectory(const QByteArray& request)
{
    if (request == ActivateRequest)
        return QByteArray();
    if (!request.startsWith(DirectoryRequest) || !request.endsWith('\n' + ActivateRequest))
        return std::nullopt;
    const QByteArray encoded = request.mid(DirectoryRequest.size(), request.size() - DirectoryRequest.size() - ActivateRequest.size() - 1);
    const auto result = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& path = result.decoded;
    if (!result || !path.startsWith('/') || path.contains('\n') || path.contains('\0'))
        return std::nullopt;
    return path;
}

bool SingleInstance::isAnotherInstanceRunning(const std::string& directory)
{
    if (name.isEmpty()) {
        const std::string fallback = UserOnlySockets::fallbackFolder(QFile::encodeName(QDir::tempPath()).toStdString(), ::getuid());
        std::fprintf(stderr, "rummagew: neither $XDG_RUNTIME_DIR nor %s is a folder of this user's alone; later starts will not find this window\n",
            fallback.c_str());
        return false;
    }
    // Two copies started together must not both find no server and both listen: the check and
    // the listen happen under one lock. A lock that cannot be had in time does not stop the start.
    QLockFile lock(name + QStringLiteral(".lock"));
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
    // Our folder is ours alone, so only root can have put another user's server there; this
    // copy then runs on its own instead of handing the directory over.
    if (!UserOnlySockets::isOwnUser(UserOnlySockets::peerUser(int(socket.socketDescriptor())), ::getuid()))
        return false;
    QByteArray request;
    if (!directory.empty()) {
        const QByteArray bytes(directory.data(), static_cast<qsizetype>(directory.size()));
        request = DirectoryRequest + bytes.toBase64() + '\n';
    }
    socket.write(request + ActivateRequest);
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
    // Nobody of ours answered on the name: a socket file left there belongs to a copy that
    // crashed, or to a server we do not talk to.
    QLocalServer::removeServer(name);
    server->listen(name);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!UserOnlySockets::isOwnUser(UserOnlySockets::peerUser(int(socket->socketDescriptor())), ::getuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

// What a request asks for may open a box, whose event loop would free the socket under a caller
// still reading it: the request is read whole, the socket let go, and only then acted on.
void SingleInstance::readRequest(QLocalSocket* socket)
{
    const QByteArray buffered = socket->peek(MaxRequestBytes + 1);
    const bool whole = isWholeRequest(buffered);
    if (!whole && buffered.size() <= MaxRequestBytes)
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (whole)
        QMetaObject::invokeMethod(
            this, [this, buffered] { actOn(buffered); }, Qt::QueuedConnection);
}

void SingleInstance::actOn(const QByteArray& request)
{
    const std::optional<QByteArray> directory = requestedDirectory(request);
    if (!directory)
        return;
    if (!directory->isEmpty())
        emit directoryRequested(*directory);
    emit activationRequested();
}
