/*
 * Drives the main window through its visible controls and checks what it loads from, and saves to,
 * an INI settings file. A typical test writes keys through the session's ini(), calls start(),
 * compares named widgets with expected values, then calls stop() and reads the file back. The
 * order matters: presets must be in the file before start(), and saved values are read after
 * stop(). Message boxes are collected in the session's boxes, so failures such as a missing buffer
 * can be checked as text. Each test builds its own session, so no test relies on another having
 * run.
 */
#include "support/InstalledFaces.h"
#include "support/ToolTipProbe.h"
#include "support/WindowSession.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Default passed to readString() so that a key that is missing can be told from one stored empty.
// The literal is split because a hex escape takes as many hex digits as follow: joined up, the
// "ab" of "absent" would become part of the escape.
const char* const Absent = "\x01"
                           "absent";

// Adds a shorthand for looking up menu actions by object name, next to the inherited control().
struct Session : WindowSession {
    QAction* action(const char* name) const { return control<QAction>(name); }
};

// Pixels between the right edge of the first label and the left edge of the second; negative if
// they overlap. With x 10, width 60 and a second x of 74 the gap is 4. Both labels need the same
// parent, as x() is relative to it.
int gapBetween(const QLabel* first, const QLabel* second)
{
    return second->x() - (first->x() + first->width());
}

} // namespace

// Qt Test runs each private slot as a separate test function, so a new test has to be declared
// here as a slot to be run.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartShowsDefaultsAndWritesEveryKey();
    void preparedFileRestoresTheLastSession();
    void windowIsCentredWhenPositionsAreNotKept();
    void historyOfThreeRoundTrips();
    void emptyHistoryEntryEndsTheLoad();
    void findFollowsTheText();
    void emptyListShowsPlaceholderAndHidesCommands();
    void longerTypefaceKeepsLabelGaps();
    void missingBufferIsReportedAndDisablesFind();
    void unwritableSettingsFileIsReported();
    void showHintsSwitchesToolTips();
    void windowHasDesignedSizeAndIsNotResizable();
};

// Starts with no prepared keys, so the values seen are the built-in defaults, then checks that
// closing leaves them all in the file.
void MainWindowTest::firstStartShowsDefaultsAndWritesEveryKey()
{
    Session session;
    session.start();
    QCOMPARE(session.control<QComboBox>("FileMask1")->currentText(), QStringLiteral("All files (*.*)"));
    QCOMPARE(session.control<QComboBox>("cmbText")->currentText(), QString());
    QVERIFY(session.control<QCheckBox>("chkIgnoreCase")->isChecked());
    QVERIFY(session.control<QCheckBox>("chkIncludeSubdirs")->isChecked());
    QVERIFY(session.window->GetShowHints());
    QVERIFY(session.action("mnuHints")->isChecked());
    QCOMPARE(session.control<QComboBox>("cmbSearchType")->currentText(), QStringLiteral("Any occurrence"));
    QCOMPARE(session.window->pos(), QPoint(10, 10));
    QCOMPARE(session.window->font().family(), QStringLiteral("Arial"));
    QCOMPARE(session.window->windowTitle(), QStringLiteral("Rummage For Windows"));
    QCOMPARE(session.control<QLabel>("lblAppTitleInfo")->text(), QStringLiteral("Rummage For Windows"));
    QCOMPARE(session.control<QLabel>("lblVersion")->text(), QStringLiteral("Version 3.0"));
    QVERIFY(session.boxes.shown.empty());
    session.stop();

    const IniFile ini = session.ini();
    const std::pair<const char*, const char*> keys[] = {{"FileMask", "Index"}, {"Search", "Text"},
        {"Search", "IgnoreCase"}, {"Search", "SearchSubdirs"}, {"Options", "ShowHints"},
        {"StartLocation", "Directory"}, {"Options", "SearchType"}, {"MainWindowPosition", "Top"},
        {"MainWindowPosition", "Left"}};
    // Comparing with Absent accepts an empty value, which is what Search/Text holds here, and
    // fails only for a key that was not written. The key name is the failure message.
    for (const auto& [section, key] : keys)
        QVERIFY2(ini.read().readString(section, key, Absent) != Absent, key);
    QCOMPARE(ini.read().readInteger("FileMask", "Index", -1), 0);
    QCOMPARE(ini.read().readString("Search", "IgnoreCase", ""), std::string("1"));
    QCOMPARE(ini.read().readInteger("MainWindowPosition", "Left", -1), 10);
    // The history has eleven slots with two-digit numbers: 9 gives "Text09" and 10 gives "Text10".
    // Unused slots are written as empty strings, not left out, and the check after the loop makes
    // sure there is no twelfth.
    for (int i = 0; i <= 10; ++i) {
        const std::string key = "Text" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        QCOMPARE(ini.read().readString("History", key, Absent), std::string());
    }
    QCOMPARE(ini.read().readString("History", "Text11", Absent), std::string(Absent));
}

void MainWindowTest::preparedFileRestoresTheLastSession()
{
    Session session;
    // The values differ from the defaults checked in the first-start test, for example index 4
    // instead of 0, so a setting that was not loaded cannot pass by accident.
    IniFile ini = session.ini();
    ini.writeInteger("FileMask", "Index", 4);
    ini.writeString("Search", "Text", "needle");
    ini.writeBool("Search", "IgnoreCase", false);
    ini.writeBool("Search", "SearchSubdirs", false);
    ini.writeString("History", "Text00", "needle");
    ini.writeString("History", "Text01", "haystack");
    ini.writeBool("Options", "ShowHints", false);
    ini.writeInteger("Options", "SearchType", 2);
    ini.writeInteger("MainWindowPosition", "Top", 50);
    ini.writeInteger("MainWindowPosition", "Left", 60);
    session.start();

    QCOMPARE(session.control<QComboBox>("FileMask1")->currentIndex(), 4);
    QCOMPARE(session.control<QComboBox>("cmbText")->currentText(), QStringLiteral("needle"));
    // "needle" is both the current text and the first history entry, yet the list holds two items,
    // so the current text is not added a second time.
    QCOMPARE(session.control<QComboBox>("cmbText")->count(), 2);
    QCOMPARE(session.control<QComboBox>("cmbText")->itemText(1), QStringLiteral("haystack"));
    QVERIFY(!session.control<QCheckBox>("chkIgnoreCase")->isChecked());
    QVERIFY(!session.control<QCheckBox>("chkIncludeSubdirs")->isChecked());
    QVERIFY(!session.window->GetShowHints());
    QVERIFY(!session.action("mnuHints")->isChecked());
    QCOMPARE(session.control<QComboBox>("cmbSearchType")->currentText(), QStringLiteral("Starts with"));
    // Left is x and Top is y; the two unequal numbers would expose a swap.
    QCOMPARE(session.window->pos(), QPoint(60, 50));
}

void MainWindowTest::windowIsCentredWhenPositionsAreNotKept()
{
    Session session;
    IniFile ini = session.ini();
    // The stored position is still supplied, to show that it is ignored when this option is off.
    ini.writeBool("Options", "SaveWindowPos", false);
    ini.writeInteger("MainWindowPosition", "Top", 50);
    ini.writeInteger("MainWindowPosition", "Left", 60);
    session.start();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centre = session.window->frameGeometry().center();
    // Centres are whole pixels, so halving an odd size may round either way; one pixel of
    // difference is accepted.
    QVERIFY2(qAbs(centre.x() - available.center().x()) <= 1, "centred across");
    QVERIFY2(qAbs(centre.y() - available.center().y()) <= 1, "centred down");
    const QPoint shownAt = session.window->pos();
    session.stop();
    // The position is saved on closing even with the option off: the centred coordinates replace
    // the prepared 50 and 60.
    QCOMPARE(session.ini().read().readInteger("MainWindowPosition", "Top", -1), shownAt.y());
    QCOMPARE(session.ini().read().readInteger("MainWindowPosition", "Left", -1), shownAt.x());
}

void MainWindowTest::historyOfThreeRoundTrips()
{
    Session session;
    IniFile ini = session.ini();
    for (const char* key : {"Text00", "Text01", "Text02"})
        ini.writeString("History", key, std::string("entry ") + key);
    // Text03 is missing, so loading stops there and this entry never reaches the list. Saving must
    // then blank it, or it could reappear once the history grew to fill the gap.
    ini.writeString("History", "Text07", "stale, beyond the gap");
    session.start();
    session.stop();
    QCOMPARE(session.ini().read().readString("History", "Text00", ""), std::string("entry Text00"));
    QCOMPARE(session.ini().read().readString("History", "Text02", ""), std::string("entry Text02"));
    // The first slot after the three entries, the stale one and the last slot.
    for (const char* key : {"Text03", "Text07", "Text10"})
        QCOMPARE(session.ini().read().readString("History", key, Absent), std::string());

    // A second run on the same settings loads what the first one saved, which completes the round
    // trip.
    session.start();
    auto* text = session.control<QComboBox>("cmbText");
    QCOMPARE(text->count(), 3);
    QCOMPARE(text->itemText(0), QStringLiteral("entry Text00"));
    QCOMPARE(text->itemText(2), QStringLiteral("entry Text02"));
}

void MainWindowTest::emptyHistoryEntryEndsTheLoad()
{
    Session session;
    IniFile ini = session.ini();
    ini.writeString("History", "Text00", "first");
    // Here the key exists but is empty, unlike the missing key in the test above; it ends the
    // history just the same, and Text02 is dropped.
    ini.writeString("History", "Text01", "");
    ini.writeString("History", "Text02", "after the gap");
    session.start();
    auto* text = session.control<QComboBox>("cmbText");
    QCOMPARE(text->count(), 1);
    QCOMPARE(text->itemText(0), QStringLiteral("first"));
}

void MainWindowTest::findFollowsTheText()
{
    Session session;
    // Some text has to be present at the start, or Find would already be disabled and clearing the
    // box would prove nothing.
    session.ini().writeString("Search", "Text", "x");
    session.start();
    auto* find = session.control<QPushButton>("btnStartSearch");
    QAction* fileFind = session.action("FileFind");
    QVERIFY(find->isEnabled());
    QVERIFY(fileFind->isEnabled());
    session.control<QComboBox>("cmbText")->lineEdit()->clear();
    QVERIFY(!find->isEnabled());
    QVERIFY(!fileFind->isEnabled());
    // Types a letter through key events, as a user would, so the button and the menu action must
    // react to the edit itself.
    QTest::keyClick(session.control<QComboBox>("cmbText")->lineEdit(), Qt::Key_A);
    QVERIFY(find->isEnabled());
    QVERIFY(fileFind->isEnabled());
}

void MainWindowTest::emptyListShowsPlaceholderAndHidesCommands()
{
    Session session;
    session.start();
    auto* list = session.control<QListView>("ListBox1");
    // An empty result list still has one row, the placeholder, so a row count of zero is not the
    // sign of emptiness; the list is disabled as well.
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("<none>"));
    QVERIFY(!list->isEnabled());
    // isVisibleTo() tells whether a button would show along with the window, so the answer does
    // not depend on the window being on screen.
    for (const char* button : {"btnEdit", "btnRemove", "btnDeleteFile", "btnPrint"})
        QVERIFY2(!session.control<QPushButton>(button)->isVisibleTo(session.window.get()), button);
    QStringList visibleItems;
    for (QAction* item : session.control<QMenu>("F1")->actions()) {
        // Hidden separators are skipped too, so the expected list also proves that exactly one
        // separator remains between Find and Exit.
        if (item->isVisible())
            visibleItems.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    QCOMPARE(visibleItems, (QStringList{QStringLiteral("&Find"), QStringLiteral("-"), QStringLiteral("E&xit")}));
}

void MainWindowTest::longerTypefaceKeepsLabelGaps()
{
    // The widest installed face, if its headings come out wider than in the face Arial matches.
    const auto headingWidth = [](const QString& family) {
        QFont font(family);
        // A fixed pixel size makes the widths comparable between faces.
        font.setPixelSize(13);
        return QFontMetrics(font).horizontalAdvance(QStringLiteral("Total Dirs:"));
    };
    QString wide;
    int widest = headingWidth(QStringLiteral("Arial"));
    for (const QString& face : installedScalableFaces()) {
        if (headingWidth(face) > widest) {
            wide = face;
            widest = headingWidth(face);
        }
    }
    // The comparison above is strict, so a face exactly as wide as Arial does not count; without a
    // wider one the labels would have no reason to move.
    if (wide.isEmpty())
        QSKIP("no typeface wider than Arial is installed");

    // Baseline with the default face, for comparing the position of the same label below.
    Session arial;
    arial.start();
    const int arialDirsLeft = arial.control<QLabel>("lblTotDirs")->x();

    Session session;
    session.ini().writeString("Options", "FontName", wide.toStdString());
    session.start();
    QCOMPARE(session.window->font().family(), wide);
    const auto label = [&](const char* name) { return session.control<QLabel>(name); };
    QCOMPARE(gapBetween(label("lblAppTitleInfo"), label("lblVersion")), 5);
    QCOMPARE(gapBetween(label("lblTotDirsHdg"), label("lblTotDirs")), 4);
    QCOMPARE(gapBetween(label("lblTotFilesHdg"), label("lblTotFiles")), 4);
    QCOMPARE(gapBetween(label("lblFilesFoundHdg"), label("lblFilesFound")), 5);
    // An unchanged gap alone does not show movement; the value must also have shifted right to
    // make room for its wider heading.
    QVERIFY(label("lblTotDirs")->x() > arialDirsLeft);
    QCOMPARE(label("lblTotDirsHdg")->font().family(), wide);
    // The chosen face replaces the family only; the heading keeps its own pixel size and the title
    // stays bold.
    QCOMPARE(label("lblTotDirsHdg")->font().pixelSize(), 11);
    QVERIFY(label("lblAppTitleInfo")->font().bold());
    QCOMPARE(label("lblAppTitleInfo")->width(), label("lblAppTitleInfo")->sizeHint().width());
}

void MainWindowTest::missingBufferIsReportedAndDisablesFind()
{
    Session session;
    // With text present Find would normally be enabled, so its disabled state can only come from
    // the failed allocation.
    session.ini().writeString("Search", "Text", "x");
    // Fails just the file data buffer and passes the other kinds on to the regular allocator.
    session.start([](SearchBufferKind kind, std::size_t size) {
        return kind == SearchBufferKind::FileData ? nullptr
                                                  : SearchBuffers::allocateWithoutThrowing(kind, size);
    });
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("Unable to allocate file buffer space")});
    QCOMPARE(session.boxes.shown.front().buttons, std::vector<MessageButton>{MessageButton::Ok});
    QVERIFY(!session.control<QPushButton>("btnStartSearch")->isEnabled());
    // Typing normally enables Find, as findFollowsTheText() shows; a missing buffer must outweigh
    // that.
    QTest::keyClick(session.control<QComboBox>("cmbText")->lineEdit(), Qt::Key_B);
    QVERIFY(!session.control<QPushButton>("btnStartSearch")->isEnabled());
    QVERIFY(!session.action("FileFind")->isEnabled());

    Session allMissing;
    // The explicit empty pointer gives the lambda a proper return type; a bare nullptr would make
    // it std::nullptr_t.
    allMissing.start([](SearchBufferKind, std::size_t) { return std::unique_ptr<char[]>(); });
    // A failure does not stop the remaining allocations: each gets its own message, in this order.
    QCOMPARE(allMissing.boxes.texts(),
        (QStringList{QStringLiteral("Unable to allocate file buffer space"),
            QStringLiteral("Unable to allocate file name space"),
            QStringLiteral("Unable to allocate search info space")}));
}

void MainWindowTest::unwritableSettingsFileIsReported()
{
    // This session is not started; it lends its temporary directory and its message recorder to a
    // window built by hand on another path.
    Session session;
    // A settings "file" inside a path whose directory is a regular file cannot be written, also
    // by root.
    const QString blocker = session.settings.filePath(QStringLiteral("not-a-directory"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement.
    QFile(blocker).open(QIODevice::WriteOnly);
    const std::string path = (blocker + QStringLiteral("/rummagew.INI")).toStdString();
    auto window = std::make_unique<TfrmRummageW>(path, session.boxes);
    // The window is destroyed before the check, so that messages raised while it closes are
    // counted as well. Exactly one is expected.
    window.reset();
    QCOMPARE(session.boxes.texts(),
        QStringList{QStringLiteral("Unable to write to %1").arg(QString::fromStdString(path))});
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
}

void MainWindowTest::showHintsSwitchesToolTips()
{
    Session session;
    session.start();
    // Tool tips need a window that is really on screen, hence the explicit show() and the wait for
    // exposure.
    session.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(session.window.get()));
    auto* find = session.control<QPushButton>("btnStartSearch");
    QCOMPARE(find->toolTip(), QStringLiteral("Start looking for text to find"));
    // Probes afresh on every call, so the same check serves before and after each switch.
    const auto tipShownFor = [&] { return toolTipShows(find); };
    QVERIFY(tipShownFor());
    session.action("mnuHints")->trigger();
    QVERIFY(!session.window->GetShowHints());
    QVERIFY(!session.action("mnuHints")->isChecked());
    QVERIFY(!tipShownFor());
    session.action("mnuHints")->trigger();
    QVERIFY(session.action("mnuHints")->isChecked());
    QVERIFY(tipShownFor());
    session.stop();
    // Two triggers bring the hints from on to off and back, so the saved value is "1".
    QCOMPARE(session.ini().read().readString("Options", "ShowHints", ""), std::string("1"));
}

void MainWindowTest::windowHasDesignedSizeAndIsNotResizable()
{
    Session session;
    session.start();
    QCOMPARE(session.window->centralWidget()->size(), QSize(578, 347));
    // Equal minimum and maximum sizes are what fix the window's size; the size above is that of
    // the central widget, without menu bar or frame.
    QCOMPARE(session.window->minimumSize(), session.window->maximumSize());
    QVERIFY(!(session.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Every caption fits its control in the designed fonts.
    for (const char* name : {"btnEdit", "btnRemove", "btnDeleteFile", "btnPrint", "btnStartSearch"}) {
        auto* button = session.control<QPushButton>(name);
        // The ampersand marks the shortcut letter and takes no width of its own. text() returns a
        // copy, so removing it leaves the button's caption alone.
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
        // Asks for 8 pixels beyond the text: a caption 60 wide needs a button of at least 68.
        QVERIFY2(textWidth + 8 <= button->width(), name);
    }
    for (QLabel* label : session.window->findChildren<QLabel*>()) {
        // Labels showing a picture have no caption to measure, and lblDirInfo is exempt by name.
        if (label->objectName() == QLatin1String("lblDirInfo") || label->pixmap().isNull() == false)
            continue;
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    }
}

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
