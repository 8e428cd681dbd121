/*
 * Checks how choices in the options dialog act on the running window, on the settings file and on
 * the next start. A test prepares the file, starts the session and passes withOptions a function
 * that works the dialog like a user would. Afterwards it looks at the window for effects that come
 * at once, and at the file or a restarted session for those that come later. The same Session can
 * be stopped and started again over one settings file, which is how settings are followed from one
 * run to the next.
 */
#include "dialogs/TfrmOptions.h"
#include "settings/TextHistory.h"
#include "support/InstalledFaces.h"
#include "support/TestFiles.h"
#include "support/ToolTipProbe.h"
#include "support/WindowSession.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

struct Session : WindowSession {
    QAction* action(const char* name) const { return control<QAction>(name); }

    // Options, User... as the user chooses it; `act` works the modal dialog while it is shown.
    // A dialog that `act` left open is cancelled, so a failure cannot hang the test.
    void withOptions(const std::function<void(TfrmOptions&)>& act)
    {
        // trigger() does not return while the modal dialog is open, so the work is done from a
        // timer that fires inside the dialog's own event loop. The timer looks every 10 ms until
        // the active modal widget is a TfrmOptions.
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before act runs, because act may process events itself and another timeout
            // would then call it a second time on the same dialog.
            poll.stop();
            seen = true;
            act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        action("User1")->trigger();
        // If the dialog never opened, act never ran. The check returns from this function only, so
        // the calling test carries on after recording the failure.
        QVERIFY2(seen, "the options dialog did not open");
    }
};

// Finds a control by type and object name. A missing one ends the program through qFatal, so
// callers can use the result without a null check.
template <typename T> T* in(TfrmOptions& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void typeHistorySize(TfrmOptions& dialog, const QString& text)
{
    auto* spin = in<QSpinBox>(dialog, "spnHistoryListSize");
    spin->setFocus();
    spin->selectAll();
    // Emptying the field first makes the new digits replace the old number; otherwise typing 5
    // beside 10 could give 510 or 105. Going through keys, not setValue, leaves correcting an
    // out-of-range number to the dialog.
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, text);
}

void chooseFont(TfrmOptions& dialog, const QString& family)
{
    // Stands in for running the font dialog: it sets the family, accepts and returns the result,
    // so no second modal dialog waits for input. The family is captured by value because the
    // dialog keeps this function after chooseFont has returned.
    dialog.showFontDialog = [family](QFontDialog& fonts) {
        fonts.setCurrentFont(QFont(family, 10));
        fonts.accept();
        return fonts.result();
    };
    QTest::mouseClick(in<QPushButton>(dialog, "btnChange"), Qt::LeftButton);
}

void storeHistory(const IniFile& ini, int entries)
{
    // Writing needs a non-const object. The copy names the same file, so the entries still end up
    // where the session reads them.
    IniFile writable = ini;
    for (int i = 0; i < entries; ++i)
        writable.writeString("History", historyKey(i), "text" + std::to_string(i));
}

} // namespace

class UserOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void lowerHistoryCutsTheDropDownFromItsEnd();
    void typingOneAppliesTwo();
    void confirmRemoveTakesEffectAtOnce();
    void newFontNameIsApplied();
    void sameFontChangesNothing();
    void alwaysCenterWaitsForTheNextStart();
    void defaultsThenCancelChangesNothing();
    void hintsFollowTheMainWindow();
};

void clickOk(TfrmOptions& dialog)
{
    QTest::mouseClick(in<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
}

void setHistorySize(Session& session, const QString& typed)
{
    session.withOptions([&](TfrmOptions& dialog) {
        typeHistorySize(dialog, typed);
        clickOk(dialog);
    });
}

void UserOptionsTest::lowerHistoryCutsTheDropDownFromItsEnd()
{
    Session session;
    storeHistory(session.ini(), 11);
    session.start();
    QCOMPARE(session.history().size(), 11);
    setHistorySize(session, QStringLiteral("5"));
    // The list keeps its front: of text0 to text10, a size of 5 leaves the first five.
    QCOMPARE(session.history(), (QStringList{"text0", "text1", "text2", "text3", "text4"}));
    session.stop();
    const IniFile ini = session.ini();
    QCOMPARE(ini.read().readInteger("Options", "HistoryListSize", 0), 5);
    QCOMPARE(ini.read().readString("History", "Text04", "?"), std::string("text4"));
    // The empty result, not the default "?", shows that key 5 is still in the file with its text
    // blanked. A size of 5 covers keys 0 to 5, one more than the list now holds.
    QCOMPARE(ini.read().readString("History", "Text05", "?"), std::string());
    // Keys above the size are neither written nor removed.
    for (int i = 6; i <= 10; ++i) {
        QCOMPARE(ini.read().readString("History", historyKey(i), "?"), "text" + std::to_string(i));
    }

    // Raising the size again brings nothing back.
    session.start();
    QCOMPARE(session.history().size(), 5);
    setHistorySize(session, QStringLiteral("10"));
    // The file still has text6 to text10 under their keys, but a larger size only moves the limit
    // and does not read them back into the running window.
    QCOMPARE(session.history().size(), 5);
}

void UserOptionsTest::typingOneAppliesTwo()
{
    Session session;
    storeHistory(session.ini(), 4);
    session.start();
    session.withOptions([](TfrmOptions& dialog) {
        typeHistorySize(dialog, QStringLiteral("1"));
        // Return has to both settle the number and accept the dialog. Had the dialog stayed open,
        // withOptions would have cancelled it and nothing would be applied. The typed 1 comes out
        // as 2, both in the list and in the file.
        QTest::keyClick(in<QSpinBox>(dialog, "spnHistoryListSize"), Qt::Key_Return);
    });
    QCOMPARE(session.history(), (QStringList{"text0", "text1"}));
    QCOMPARE(session.ini().read().readInteger("Options", "HistoryListSize", 0), 2);
}

void UserOptionsTest::confirmRemoveTakesEffectAtOnce()
{
    Session session;
    QTemporaryDir tree;
    // Two matching files, so that a row is left for the second click on Remove.
    for (const char* name : {"a.txt", "b.txt"})
        writeTestFile(tree.path(), QString::fromLatin1(name), "needle\n");
    session.ini().writeString("StartLocation", "Directory", tree.path().toStdString());
    session.start();
    session.control<QComboBox>("cmbText")->setEditText(QStringLiteral("needle"));
    session.control<QPushButton>("btnStartSearch")->click();
    session.withOptions([](TfrmOptions& dialog) {
        // A check that fails in here leaves only the lambda; withOptions then cancels the dialog
        // and the test goes on.
        QVERIFY(in<QCheckBox>(dialog, "chkConfirmRemove")->isChecked());
        in<QCheckBox>(dialog, "chkConfirmRemove")->setChecked(false);
        clickOk(dialog);
    });
    session.control<QPushButton>("btnRemove")->click();
    QVERIFY(session.boxes.shown.empty());
    session.withOptions([](TfrmOptions& dialog) {
        QVERIFY(!in<QCheckBox>(dialog, "chkConfirmRemove")->isChecked());
        in<QCheckBox>(dialog, "chkConfirmRemove")->setChecked(true);
        clickOk(dialog);
    });
    session.control<QPushButton>("btnRemove")->click();
    // Exactly one question in all: the click made while the option was off added none, and the one
    // made after it was set again asked.
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("Remove this filename from the list?")});
}

void UserOptionsTest::newFontNameIsApplied()
{
    QString face;
    // Looks for a face whose lower-case name is a different string, such as Arial and arial.
    // Without a capital both names would be equal and the test could not tell old from new.
    for (const QString& installed : installedScalableFaces()) {
        if (installed.toLower() != installed) {
            face = installed;
            break;
        }
    }
    if (face.isEmpty())
        QSKIP("no scalable face with a capital in its name is installed");
    Session session;
    session.ini().writeString("Options", "FontName", face.toLower().toStdString());
    session.start();
    QCOMPARE(session.window->font().family(), face.toLower());
    // The dialog shows what the file holds: a name differing only in letter case is another name.
    session.ini().writeString("Options", "FontName", face.toStdString());
    // Nothing is changed in the dialog. OK alone applies the name that was put into the file while
    // the window was running.
    session.withOptions([](TfrmOptions& dialog) { clickOk(dialog); });
    QCOMPARE(session.window->font().family(), face);
    QCOMPARE(session.control<QPushButton>("btnEdit")->font().family(), face);
    // Only the family may change: the button has to show its 11 pixel size and the title its bold
    // style along with the new face.
    QCOMPARE(session.control<QPushButton>("btnEdit")->font().pixelSize(), 11);
    QCOMPARE(session.control<QLabel>("lblAppTitleInfo")->font().family(), face);
    QVERIFY(session.control<QLabel>("lblAppTitleInfo")->font().bold());
    const auto* title = session.control<QLabel>("lblAppTitleInfo");
    const auto* version = session.control<QLabel>("lblVersion");
    // The title's width depends on the face, so the version label must be placed anew after the
    // change. With a title at x 10 and 100 wide, it belongs at 115.
    QCOMPARE(version->x() - (title->x() + title->width()), 5);
    session.stop();
    QCOMPARE(session.ini().read().readString("Options", "FontName", ""), face.toStdString());
}

void UserOptionsTest::sameFontChangesNothing()
{
    const QStringList faces = installedScalableFaces();
    if (faces.size() < 2)
        QSKIP("fewer than two scalable faces are installed");
    Session session;
    session.ini().writeString("Options", "FontName", faces[0].toStdString());
    session.start();
    // A control given a font of its own since start-up keeps it: the font is not applied again.
    auto* edit = session.control<QPushButton>("btnEdit");
    // The second face serves as a marker on this one button: applying the font again would put
    // faces[0] back and wipe it out.
    QFont own = edit->font();
    own.setFamily(faces[1]);
    edit->setFont(own);
    session.withOptions([&](TfrmOptions& dialog) {
        chooseFont(dialog, faces[0]);
        clickOk(dialog);
    });
    QCOMPARE(session.window->font().family(), faces[0]);
    QCOMPARE(edit->font().family(), faces[1]);
}

void UserOptionsTest::alwaysCenterWaitsForTheNextStart()
{
    Session session;
    session.ini().writeInteger("MainWindowPosition", "Left", 3);
    session.ini().writeInteger("MainWindowPosition", "Top", 4);
    session.start();
    QCOMPARE(session.window->pos(), QPoint(3, 4));
    session.withOptions([](TfrmOptions& dialog) {
        in<QRadioButton>(dialog, "rbAlwaysCenter")->setChecked(true);
        clickOk(dialog);
    });
    // OK leaves the window where it is; the new choice shows only after the restart below.
    QCOMPARE(session.window->pos(), QPoint(3, 4));
    session.stop();
    // Read with a default of true, so a key that was never written would fail here as well.
    QVERIFY(!session.ini().read().readBool("Options", "SaveWindowPos", true));
    session.start();
    // The frame is what gets centred, title bar and borders included, within the part of the
    // screen that panels leave free.
    const QRect frame = session.window->frameGeometry();
    QCOMPARE(frame.center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

void UserOptionsTest::defaultsThenCancelChangesNothing()
{
    Session session;
    session.ini().writeInteger("Options", "HistoryListSize", 3);
    session.ini().writeBool("Options", "RemoveConfirm", false);
    session.ini().writeString("Options", "FontName", "DejaVu Serif");
    storeHistory(session.ini(), 4);
    session.start();
    // A stored size of 3 loads four entries, keys 0 to 3. Accepting the dialog with that size
    // would cut the list to three, so four entries at the end speak for a real cancel.
    QCOMPARE(session.history().size(), 4);
    // Takes the raw bytes, so that rewriting the file with equal values but another order or
    // layout would also count as a change. The stream is closed when the lambda ends, before the
    // dialog opens.
    const std::string before = [&] {
        std::ifstream file(session.iniPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    session.withOptions([](TfrmOptions& dialog) {
        QTest::mouseClick(in<QPushButton>(dialog, "btnDefaults"), Qt::LeftButton);
        QTest::mouseClick(in<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
    });
    std::ifstream file(session.iniPath(), std::ios::binary);
    QCOMPARE(std::string(std::istreambuf_iterator<char>(file), {}), before);
    QCOMPARE(session.history().size(), 4);
    QCOMPARE(session.window->font().family(), QStringLiteral("DejaVu Serif"));
}

void UserOptionsTest::hintsFollowTheMainWindow()
{
    Session session;
    session.start();
    session.action("mnuHints")->trigger();
    QVERIFY(!session.window->GetShowHints());
    // Starts as the opposite of what is expected, so the check cannot pass if the probe never ran.
    // The second round works the same way, with false left over from the first.
    bool tipShown = true;
    session.withOptions([&](TfrmOptions& dialog) { tipShown = toolTipShows(in<QPushButton>(dialog, "btnOK")); });
    QVERIFY(!tipShown);
    session.action("mnuHints")->trigger();
    session.withOptions([&](TfrmOptions& dialog) { tipShown = toolTipShows(in<QPushButton>(dialog, "btnOK")); });
    QVERIFY(tipShown);
}

QTEST_MAIN(UserOptionsTest)
#include "tst_useroptions.moc"
