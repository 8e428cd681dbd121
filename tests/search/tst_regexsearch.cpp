/*
 * Drives the main window's regular expression search through its own controls: the search type
 * survives a restart, a pattern lists the files that have a matching line, and a malformed pattern
 * is reported without a search. Each test makes a Session, whose constructor writes three small
 * files and puts their folder in the settings. start() must follow before the controls are used;
 * find() then sets type and pattern and clicks the button.
 */
#include "support/TestFiles.h"
#include "support/WindowSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counted from zero, so this is the fifth entry of cmbSearchType.
constexpr int RegularExpressionIndex = 4;

struct Session : WindowSession {
    QTemporaryDir tree;

    Session()
    {
        writeTestFile(tree.path(), "a.c", "int needle;\n");
        writeTestFile(tree.path(), "b.txt", "needle in a text file\n");
        writeTestFile(tree.path(), "d1/y.h", "#define NEEDLE 1\n");
        ini().writeString("StartLocation", "Directory", tree.path().toStdString());
    }
    // Hides the base's find() without arguments. The tests read the results as soon as this
    // returns, so they rely on click() coming back only when the search is over.
    void find(const QString& pattern)
    {
        control<QComboBox>("cmbSearchType")->setCurrentIndex(RegularExpressionIndex);
        control<QComboBox>("cmbText")->setEditText(pattern);
        control<QPushButton>("btnStartSearch")->click();
    }
    QString path(const char* relative) const { return tree.filePath(QString::fromLatin1(relative)); }
};

} // namespace

class RegexSearchTest : public QObject {
    Q_OBJECT

private slots:
    void fifthSearchTypeIsKeptInTheSettings();
    void patternListsTheFilesWithAMatchingLine_data();
    void patternListsTheFilesWithAMatchingLine();
    void invalidPatternIsShownAndNotSearched();
};

void RegexSearchTest::fifthSearchTypeIsKeptInTheSettings()
{
    Session session;
    session.start();
    auto* type = session.control<QComboBox>("cmbSearchType");
    QCOMPARE(type->count(), 5);
    QCOMPARE(type->itemText(RegularExpressionIndex), QStringLiteral("Regular expression"));
    type->setCurrentIndex(RegularExpressionIndex);
    session.stop();
    // The default of -1 makes a missing entry fail, as it equals no index.
    QCOMPARE(session.ini().read().readInteger("Options", "SearchType", -1), RegularExpressionIndex);
    session.start();
    QCOMPARE(session.control<QComboBox>("cmbSearchType")->currentText(), QStringLiteral("Regular expression"));
}

void RegexSearchTest::patternListsTheFilesWithAMatchingLine_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QStringList>("found");
    // Only b.txt starts a line with the word: a.c has "int " before it and d1/y.h has "#define ".
    QTest::newRow("line start, ignoring case") << "^needle" << true << QStringList{"b.txt"};
    QTest::newRow("case matched") << "NEEDLE \\d$" << false << QStringList{"d1/y.h"};
    // The group takes the semicolon in a.c and the blank in b.txt; d1/y.h matches only because
    // case is ignored.
    QTest::newRow("case ignored") << "needle( |;)" << true << QStringList{"a.c", "b.txt", "d1/y.h"};
}

void RegexSearchTest::patternListsTheFilesWithAMatchingLine()
{
    QFETCH(QString, pattern);
    QFETCH(bool, ignoreCase);
    QFETCH(QStringList, found);
    Session session;
    session.start();
    session.control<QCheckBox>("chkIgnoreCase")->setChecked(ignoreCase);
    session.find(pattern);
    QStringList paths;
    for (const QString& name : found)
        paths.append(session.path(name.toLatin1().constData()));
    // Compares order as well as content, so the expected names must stand in the list's order.
    QCOMPARE(session.listed(), paths);
    QCOMPARE(session.window->GetSearchTypeName(), QStringLiteral("Regular expression"));
    QCOMPARE(session.history(), QStringList{pattern});
}

void RegexSearchTest::invalidPatternIsShownAndNotSearched()
{
    Session session;
    session.start();
    session.find("(needle");
    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QCOMPARE(session.boxes.shown.front().text, QStringLiteral("Invalid regular expression: missing ): (needle"));
    QCOMPARE(session.control<QComboBox>("cmbText")->currentText(), QStringLiteral("(needle"));
    QCOMPARE(session.window->GetTotalFiles(), QStringLiteral("0"));
    // The rejected pattern stays in the edit field but must not enter the history.
    QVERIFY(session.history().isEmpty());
    QVERIFY(session.control<QPushButton>("btnStartSearch")->isEnabled());
    QCOMPARE(session.control<QPushButton>("btnStartSearch")->text(), QStringLiteral("&Find"));
}

QTEST_MAIN(RegexSearchTest)
#include "tst_regexsearch.moc"
