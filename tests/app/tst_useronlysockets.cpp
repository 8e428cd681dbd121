/*
 * Checks how the folder for the program's socket is picked and how the user at the other end of a
 * connection is judged. The folder tests make real files, folders and links in a temporary
 * directory, pass their names to privateFolder() and compare its answer with the choice in the
 * table. A good runtime folder wins, a bad or absent one leads to the fallback, and a bad fallback
 * leads to an empty result. The peer tests read the user of a socket pair and compare user numbers
 * by table.
 */
#include "app/UserOnlySockets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What is put at a path before the choice is made. Unset and Empty both put nothing there; they
// differ in what is passed as the runtime variable, a null pointer or an empty string.
enum class Folder {
    Unset,
    Empty,
    Private,
    OpenToOthers,
    OpenToTheGroup,
    LinkToPrivate,
    File
};
enum class Chosen {
    Runtime,
    Fallback,
    None
};

// Makes what the name is to hold; false when it could not.
bool make(const QString& path, Folder what)
{
    const QByteArray name = QFile::encodeName(path);
    switch (what) {
    case Folder::Unset:
    case Folder::Empty:
        return true;
    case Folder::Private:
        // mkdir() takes the umask off the mode it is given, so chmod() sets the exact bits the
        // case needs.
        return ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), 0700) == 0;
    case Folder::OpenToOthers:
        return ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), 0755) == 0;
    case Folder::OpenToTheGroup:
        return ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), 0750) == 0;
    // The target would pass as a private folder, so a refusal can only come from the link itself.
    case Folder::LinkToPrivate:
        return make(path + QStringLiteral(".real"), Folder::Private) && QFile::link(path + QStringLiteral(".real"), path);
    case Folder::File:
        return QFile(path).open(QIODevice::WriteOnly);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<uid_t>)
Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(Chosen)

class UserOnlySocketsTest : public QObject {
    Q_OBJECT

private slots:
    void peerIsTheUserAtTheOtherEnd()
    {
        int ends[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        QCOMPARE(UserOnlySockets::peerUser(ends[0]), std::optional<uid_t>(::getuid()));
        ::close(ends[0]);
        ::close(ends[1]);
        // No user can be found for a bad descriptor, and the answer is then an empty optional, not
        // a number that might match someone.
        QCOMPARE(UserOnlySockets::peerUser(-1), std::optional<uid_t>());
        QTemporaryDir directory;
        QFile file(directory.filePath(QStringLiteral("not a socket")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(UserOnlySockets::peerUser(file.handle()), std::optional<uid_t>());
    }

    void peers_data()
    {
        QTest::addColumn<std::optional<uid_t>>("peer");
        QTest::addColumn<uid_t>("user");
        QTest::addColumn<bool>("talkedTo");
        QTest::newRow("same user") << std::optional<uid_t>(1000) << uid_t(1000) << true;
        QTest::newRow("another user") << std::optional<uid_t>(1001) << uid_t(1000) << false;
        QTest::newRow("unknown") << std::optional<uid_t>() << uid_t(1000) << false;
        // Root gets no exception: the numbers must be equal, in this direction and in the next
        // row's.
        QTest::newRow("root for a user") << std::optional<uid_t>(0) << uid_t(1000) << false;
        QTest::newRow("a user for root") << std::optional<uid_t>(1000) << uid_t(0) << false;
        QTest::newRow("root for root") << std::optional<uid_t>(0) << uid_t(0) << true;
    }
    void peers()
    {
        QFETCH(std::optional<uid_t>, peer);
        QFETCH(uid_t, user);
        QFETCH(bool, talkedTo);
        QCOMPARE(UserOnlySockets::isOwnUser(peer, user), talkedTo);
    }

    void folderChoice_data()
    {
        QTest::addColumn<Folder>("runtime");
        QTest::addColumn<Folder>("fallback");
        QTest::addColumn<bool>("anotherUser");
        QTest::addColumn<Chosen>("chosen");
        const auto none = Folder::Unset; // the fallback folder is not there yet
        QTest::newRow("runtime folder") << Folder::Private << none << false << Chosen::Runtime;
        QTest::newRow("no runtime folder") << Folder::Unset << none << false << Chosen::Fallback;
        QTest::newRow("empty runtime folder") << Folder::Empty << none << false << Chosen::Fallback;
        QTest::newRow("runtime open to others") << Folder::OpenToOthers << none << false << Chosen::Fallback;
        QTest::newRow("runtime open to the group") << Folder::OpenToTheGroup << none << false << Chosen::Fallback;
        QTest::newRow("runtime a link") << Folder::LinkToPrivate << none << false << Chosen::Fallback;
        QTest::newRow("runtime a file") << Folder::File << none << false << Chosen::Fallback;
        QTest::newRow("fallback already there") << Folder::Unset << Folder::Private << false << Chosen::Fallback;
        // With no runtime folder only the fallback is left, and one that others can enter is
        // refused as it stands.
        QTest::newRow("fallback open to others") << Folder::Unset << Folder::OpenToOthers << false << Chosen::None;
        QTest::newRow("fallback a link") << Folder::Unset << Folder::LinkToPrivate << false << Chosen::None;
        QTest::newRow("fallback a file") << Folder::Unset << Folder::File << false << Chosen::None;
        // Both folders belong to someone else than the user asked for, the one made too.
        QTest::newRow("not the user's") << Folder::Private << none << true << Chosen::None;
    }
    void folderChoice()
    {
        QFETCH(Folder, runtime);
        QFETCH(Folder, fallback);
        QFETCH(bool, anotherUser);
        QFETCH(Chosen, chosen);
        QTemporaryDir directory;
        const std::string temporary = QFile::encodeName(directory.path()).toStdString();
        // The folders are made by this process and so belong to getuid(); asking for the next
        // number up makes them someone else's.
        const uid_t user = anotherUser ? ::getuid() + 1 : ::getuid();
        const QString runtimePath = directory.filePath(QStringLiteral("runtime"));
        const std::string fallbackPath = UserOnlySockets::fallbackFolder(temporary, user);
        QVERIFY(make(runtimePath, runtime));
        // The name comes from fallbackFolder() itself, so the entry lies where privateFolder()
        // will look. For Unset nothing is made, and privateFolder() has to create the folder.
        QVERIFY(make(QFile::decodeName(fallbackPath.c_str()), fallback));
        const QByteArray runtimeName = QFile::encodeName(runtimePath);
        const char* runtimeVariable = runtimeName.constData();
        if (runtime == Folder::Unset)
            runtimeVariable = nullptr;
        else if (runtime == Folder::Empty)
            runtimeVariable = "";

        const std::string folder = UserOnlySockets::privateFolder(runtimeVariable, temporary, user);
        // Stays empty for Chosen::None, which is how privateFolder() says that it found no folder.
        std::string expected;
        if (chosen == Chosen::Runtime)
            expected = runtimeName.toStdString();
        else if (chosen == Chosen::Fallback)
            expected = fallbackPath;
        QCOMPARE(QString::fromStdString(folder), QString::fromStdString(expected));
        if (chosen == Chosen::Fallback)
            QVERIFY(UserOnlySockets::isPrivateFolder(folder, user));
    }
};

QTEST_MAIN(UserOnlySocketsTest)
#include "tst_useronlysockets.moc"
