/*
 * Asks the desktop's file manager over D-Bus to show files selected, and falls back to opening
 * their folders one by one. show() sends the call and returns; the reply lands in a handler that
 * runs openFolders() on an error. Without a session bus the fallback runs at once, inside show().
 * Folders that fail to open are gathered and reported in one call.
 */
#include "search/ContainingFolder.h"

#include "search/ResultListMime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace ContainingFolder {

namespace {

    QUrl urlOf(const std::string& path)
    {
        return QUrl::fromEncoded(ResultListMime::fileUri(path));
    }

    void openFolders(const std::vector<std::string>& files, const Unopened& unopened)
    {
        std::vector<std::string> failed;
        for (const std::string& folder : foldersOf(files)) {
            if (!QDesktopServices::openUrl(urlOf(folder)))
                failed.push_back(folder);
        }
        if (!failed.empty() && unopened)
            unopened(failed);
    }

} // namespace

std::vector<std::string> foldersOf(const std::vector<std::string>& files)
{
    std::vector<std::string> folders;
    for (const std::string& file : files) {
        const auto slash = file.rfind('/');
        // For "/a" the slash is at 0 and substr would give an empty name, so the root is named
        // outright; "/a/b" gives "/a".
        std::string folder = slash == 0 ? std::string("/") : file.substr(0, slash);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    return folders;
}

void show(const std::vector<std::string>& files, Unopened unopened)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolders(files, unopened);
        return;
    }
    QStringList uris;
    for (const std::string& file : files)
        uris.append(QString::fromLatin1(ResultListMime::fileUri(file)));
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Service),
        QString::fromLatin1(ObjectPath), QString::fromLatin1(Service), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The reply comes after show() has returned, so the handler holds its own copy of the files.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, files, unopened = std::move(unopened)] {
        if (QDBusPendingReply<>(*watcher).isError())
            openFolders(files, unopened);
        // The watcher has no parent and is still emitting here, so its deletion waits for the
        // event loop.
        watcher->deleteLater();
    });
}

} // namespace ContainingFolder
