/*
 * Creates entries with raw byte names in a scratch directory and checks which bytes chosenPath
 * returns for a name as it is displayed. Each data row lists the entries to create, the shown name
 * and the expected bytes, and the test puts the scratch root in front of all three. An undecodable
 * name is expected back only when exactly one entry fits and none is spelt as shown; otherwise the
 * shown name itself is encoded as UTF-8.
 */
#include "support/TemporaryDirectory.h"
#include "widgets/ChosenPath.h"

#include <QFile>
#include <QtTest>

#include <fstream>

#include <sys/stat.h>

class ChosenPathTest : public QObject {
    Q_OBJECT

private slots:
    void shownNameLeadsToTheFileItShows_data();
    void shownNameLeadsToTheFileItShows();
};

void ChosenPathTest::shownNameLeadsToTheFileItShows_data()
{
    // Entries ending in "/" are folders; U+FFFD is how a dialog shows the bytes that are not UTF-8.
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<QString>("shown");
    // Held as bytes because a QString could not tell "caf\xE9.txt" from the name spelt with
    // U+FFFD.
    QTest::addColumn<QByteArray>("chosen");
    const QString cafe = QString::fromUtf8("caf\xEF\xBF\xBD.txt");
    QTest::newRow("name not UTF-8") << QByteArrayList{"caf\xE9.txt"} << cafe << QByteArray("caf\xE9.txt");
    QTest::newRow("its twin exists as spelt") << QByteArrayList{"caf\xE9.txt", "caf\xEF\xBF\xBD.txt"} << cafe
                                              << QByteArray("caf\xEF\xBF\xBD.txt");
    // Only the folder exists, so its part of the path must be matched on its own and new.txt
    // appended unchanged.
    QTest::newRow("new file in a folder not UTF-8") << QByteArrayList{"d\xE9/"} << QString::fromUtf8("d\xEF\xBF\xBD/new.txt")
                                                    << QByteArray("d\xE9/new.txt");
    // Both \xE9 and \xE8 are shown as U+FFFD, so the choice is ambiguous and the expected path
    // names neither file.
    QTest::newRow("two names shown alike") << QByteArrayList{"caf\xE9.txt", "caf\xE8.txt"} << cafe
                                           << QByteArray("caf\xEF\xBF\xBD.txt");
    QTest::newRow("new file") << QByteArrayList{} << QStringLiteral("new.txt") << QByteArray("new.txt");
}

void ChosenPathTest::shownNameLeadsToTheFileItShows()
{
    QFETCH(QByteArrayList, entries);
    QFETCH(QString, shown);
    QFETCH(QByteArray, chosen);
    const TemporaryDirectory dir("chosen-path"); // QTemporaryDir cannot remove such names
    const QByteArray root = QByteArray::fromStdString(dir.path().string()) + '/';
    for (const QByteArray& entry : entries) {
        if (entry.endsWith('/'))
            QCOMPARE(::mkdir((root + entry).constData(), 0755), 0);
        else
            std::ofstream((root + entry).toStdString()) << "text";
    }
    QCOMPARE(QByteArray::fromStdString(chosenPath(QFile::decodeName(root) + shown)), root + chosen);
}

QTEST_MAIN(ChosenPathTest)
#include "tst_chosenpath.moc"
