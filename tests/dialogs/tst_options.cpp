/*
 * Drives the options dialog through its real controls and checks what it displays, what it hands
 * back and what it writes to the settings file. Most tests store a file, open the dialog, work the
 * controls, then compare the file's bytes or read it back through IniFile. The dialog is shown
 * without a modal loop, so clicks and keys act directly and the test goes on after them. Two parts
 * are replaced for this: message boxes are recorded in the session's boxes, and the font dialog is
 * handed to a function the test installs as showFontDialog.
 */
#include "dialogs/TfrmOptions.h"
#include "settings/IniFile.h"
#include "support/DialogSession.h"
#include "support/InstalledFaces.h"
#include "support/ToolTipProbe.h"

#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

enum class CloseBy {
    CancelButton,
    EnterOnCancel,
    EscapeKey,
    CloseBox
};

} // namespace

Q_DECLARE_METATYPE(CloseBy)

namespace {

// An options dialog over a settings file of its own, shown (not run modally) so that the test
// can work its controls.
struct OptionsSession : DialogSession<TfrmOptions> {
    // Call store first when the dialog should find a file, as its contents are expected in the
    // controls once open returns. A path given here replaces the session's own settings file.
    void open(bool showHints = true, std::optional<QString> path = std::nullopt)
    {
        dialog = std::make_unique<TfrmOptions>(path.value_or(iniPath()).toStdString(), showHints, boxes);
        dialog->show();
        // Waits until the window is really on screen, since focus and key presses in the tests
        // depend on it.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void click(const char* button) const { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    QSpinBox* spin() const { return control<QSpinBox>("spnHistoryListSize"); }
    // Empties the field, then sends the text key by key, so the spin box can refuse single
    // characters just as it does for a user. An empty text leaves the field empty.
    void typeIntoSpin(const QString& text) const
    {
        spin()->setFocus();
        spin()->selectAll();
        QTest::keyClick(spin(), Qt::Key_Delete);
        QTest::keyClicks(spin(), text);
    }
    QLabel* fontLabel() const { return control<QLabel>("lblFontName"); }
};

// Each of the four options differs from its default: 5 for 10, both flags off, another face.
// ShowHints and the [Search] section aren't edited by the dialog and show whether foreign entries
// survive.
const QByteArray NonDefaults = "[Options]\nHistoryListSize=5\nRemoveConfirm=0\nSaveWindowPos=0\n"
                               "FontName=DejaVu Serif\nShowHints=1\n[Search]\nText=kept\n";

// Changes every option away from what the file holds.
void changeEverything(OptionsSession& session)
{
    // Assumes a dialog opened on NonDefaults. The check box click is a toggle, so it turns
    // confirmation on only because the file has it off; the radio button likewise starts
    // unselected.
    session.typeIntoSpin(QStringLiteral("42"));
    session.control<QCheckBox>("chkConfirmRemove")->click();
    session.control<QRadioButton>("rbSaveWindow")->click();
    // Stands in for running the font dialog: it receives the prepared dialog, makes the choice and
    // returns the result code. It must be installed before btnChange is clicked.
    session.dialog->showFontDialog = [](QFontDialog& fonts) {
        fonts.setCurrentFont(QFont(installedScalableFaces().value(0), 10));
        fonts.accept();
        return fonts.result();
    };
    session.click("btnChange");
}

} // namespace

// Qt Test calls the private slots in order and runs a test once per row of its _data partner. Each
// test builds its own OptionsSession, so no settings or recorded messages pass from one to the
// next.
class OptionsTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithWhatTheFileHolds_data();
    void opensWithWhatTheFileHolds();
    void okWritesTheFourKeysInOrder();
    void closingWithoutOkWritesNothing_data();
    void closingWithoutOkWritesNothing();
    void defaultsResetTheControlsOnly();
    void spinTextCountsByTheRule_data();
    void spinTextCountsByTheRule();
    void changeTakesOnlyTheFaceName();
    void fontDialogAcceptsOnlyTenPoints();
    void fontDialogCancelKeepsTheName();
    void okWithoutAChoiceKeepsAMissingFace_data();
    void okWithoutAChoiceKeepsAMissingFace();
    void hintsFollowTheMainWindow();
    void unwritableSettingsFileKeepsTheDialogOpen();
    void designedLayout();
};

void OptionsTest::opensWithWhatTheFileHolds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("historySize");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("saveWindow");
    QTest::addColumn<QString>("fontName");
    // The empty byte array makes the test store no file at all, so this row gives the defaults.
    QTest::newRow("no file") << QByteArray() << 10 << true << true << QStringLiteral("Arial");
    QTest::newRow("stored") << NonDefaults << 5 << false << false << QStringLiteral("DejaVu Serif");
    // Sizes outside 2 to 99 are moved to the nearer bound: 1 becomes 2, and 150 in the next row
    // becomes 99. That row also spells section and key in lower case, so the lookup must ignore
    // case.
    QTest::newRow("size below range") << QByteArray("[Options]\nHistoryListSize=1\n") << 2 << true << true << QStringLiteral("Arial");
    QTest::newRow("size above range") << QByteArray("[options]\nhistorylistsize=150\n") << 99 << true << true << QStringLiteral("Arial");
}

void OptionsTest::opensWithWhatTheFileHolds()
{
    QFETCH(QByteArray, file);
    QFETCH(int, historySize);
    QFETCH(bool, confirm);
    QFETCH(bool, saveWindow);
    QFETCH(QString, fontName);
    OptionsSession session;
    if (!file.isEmpty())
        session.store(file);
    session.open();
    QCOMPARE(session.spin()->value(), historySize);
    QCOMPARE(session.control<QCheckBox>("chkConfirmRemove")->isChecked(), confirm);
    QCOMPARE(session.control<QRadioButton>("rbSaveWindow")->isChecked(), saveWindow);
    // The two radio buttons show one setting, so exactly one of them is selected.
    QCOMPARE(session.control<QRadioButton>("rbAlwaysCenter")->isChecked(), !saveWindow);
    QCOMPARE(session.fontLabel()->text(), fontName);
    QCOMPARE(session.fontLabel()->font().family(), fontName);
    // The accessors must already give the loaded values before any button is pressed, while
    // OKPressed is still false.
    QCOMPARE(session.dialog->HistoryListSize(), historySize);
    QCOMPARE(session.dialog->RemoveConfirm(), confirm);
    QCOMPARE(session.dialog->FontName(), fontName);
    QVERIFY(!session.dialog->OKPressed());
}

// Starts without a file, so the changes are made against the defaults: 10 becomes 7, confirmation
// is toggled from on to off, and centring turns SaveWindowPos to 0. The font is left alone and is
// still written, as Arial.
void OptionsTest::okWritesTheFourKeysInOrder()
{
    OptionsSession session;
    session.open();
    session.typeIntoSpin(QStringLiteral("7"));
    session.control<QCheckBox>("chkConfirmRemove")->click();
    session.control<QRadioButton>("rbAlwaysCenter")->click();
    session.click("btnOK");
    QVERIFY(session.dialog->OKPressed());
    QVERIFY(!session.dialog->isVisible());
    QCOMPARE(session.dialog->result(), int(QDialog::Accepted));
    // New keys go to the file in the order they are written.
    QCOMPARE(session.stored(),
        QByteArray("[Options]\nHistoryListSize=7\nRemoveConfirm=0\nSaveWindowPos=0\nFontName=Arial\n"));
    QCOMPARE(session.dialog->HistoryListSize(), 7);
    QVERIFY(!session.dialog->RemoveConfirm());
    QVERIFY(session.boxes.shown.empty());
}

void OptionsTest::closingWithoutOkWritesNothing_data()
{
    QTest::addColumn<CloseBy>("closeBy");
    QTest::addColumn<bool>("defaultsFirst");
    QTest::newRow("Cancel") << CloseBy::CancelButton << false;
    QTest::newRow("Enter on Cancel") << CloseBy::EnterOnCancel << false;
    QTest::newRow("Esc") << CloseBy::EscapeKey << false;
    QTest::newRow("close box") << CloseBy::CloseBox << false;
    // Defaults changes the controls at once, so this row makes sure that Cancel drops those
    // changes as well.
    QTest::newRow("Defaults, then Cancel") << CloseBy::CancelButton << true;
}

void OptionsTest::closingWithoutOkWritesNothing()
{
    QFETCH(CloseBy, closeBy);
    QFETCH(bool, defaultsFirst);
    OptionsSession session;
    session.store(NonDefaults);
    session.open();
    // Either way the controls differ from the file before closing; otherwise an unwanted save
    // could write the same values and go unnoticed.
    if (defaultsFirst)
        session.click("btnDefaults");
    else
        changeEverything(session);
    switch (closeBy) {
    case CloseBy::CancelButton:
        session.click("btnCancel");
        break;
    // OK is the default button, yet Enter must act on the focused Cancel button and not save.
    case CloseBy::EnterOnCancel:
        session.control<QPushButton>("btnCancel")->setFocus();
        QTest::keyClick(session.control<QPushButton>("btnCancel"), Qt::Key_Return);
        break;
    // Sent to a child control, so the key has to travel up to the dialog before it closes
    // anything.
    case CloseBy::EscapeKey:
        QTest::keyClick(session.control<QCheckBox>("chkConfirmRemove"), Qt::Key_Escape);
        break;
    case CloseBy::CloseBox:
        session.dialog->close();
        break;
    }
    QVERIFY(!session.dialog->isVisible());
    QVERIFY(!session.dialog->OKPressed());
    // Compares whole files, so a rewrite that only reordered or dropped entries would fail too.
    QCOMPARE(session.stored(), NonDefaults);
}

void OptionsTest::defaultsResetTheControlsOnly()
{
    OptionsSession session;
    session.store(NonDefaults);
    session.open();
    session.click("btnDefaults");
    QCOMPARE(session.spin()->value(), 10);
    QVERIFY(session.control<QCheckBox>("chkConfirmRemove")->isChecked());
    QVERIFY(session.control<QRadioButton>("rbSaveWindow")->isChecked());
    QCOMPARE(session.fontLabel()->text(), QStringLiteral("Arial"));
    QCOMPARE(session.fontLabel()->font().family(), QStringLiteral("Arial"));
    // The file still has the old values while the controls show the defaults; only the OK click
    // below brings the two together.
    QCOMPARE(session.stored(), NonDefaults);
    QVERIFY(session.dialog->isVisible());
    session.click("btnOK");
    QCOMPARE(IniFile(session.iniPath().toStdString()).read().readString("Options", "FontName", ""), std::string("Arial"));
    QCOMPARE(IniFile(session.iniPath().toStdString()).read().readInteger("Options", "HistoryListSize", 0), 10);
}

// Typed text, the number expected in the file, and the text the field shows afterwards. Anything
// without a usable number, or below 2, counts as 2.
void OptionsTest::spinTextCountsByTheRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("1 counts as 2") << QStringLiteral("1") << 2 << QStringLiteral("2");
    QTest::newRow("0 counts as 2") << QStringLiteral("0") << 2 << QStringLiteral("2");
    QTest::newRow("a sign alone is no number") << QStringLiteral("-") << 2 << QStringLiteral("2");
    QTest::newRow("nothing is no number") << QString() << 2 << QStringLiteral("2");
    QTest::newRow("negative") << QStringLiteral("-5") << 2 << QStringLiteral("2");
    QTest::newRow("in range") << QStringLiteral("5") << 5 << QStringLiteral("5");
    QTest::newRow("upper bound") << QStringLiteral("99") << 99 << QStringLiteral("99");
    // The third key is refused while typing: "345" leaves "34" in the field, which is in range and
    // stored as 34. The value isn't cut down to 99.
    QTest::newRow("two characters at most") << QStringLiteral("345") << 34 << QStringLiteral("34");
    QTest::newRow("letters are not taken") << QStringLiteral("ab") << 2 << QStringLiteral("2");
}

// The user types and presses Enter at once: the default button takes the key, and the text
// as it stands is what is stored and handed back.
void OptionsTest::spinTextCountsByTheRule()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shownAfter);
    OptionsSession session;
    session.open();
    session.typeIntoSpin(typed);
    QTest::keyClick(session.spin(), Qt::Key_Return);
    QVERIFY(session.dialog->OKPressed());
    QCOMPARE(session.dialog->HistoryListSize(), stored);
    // Read as a string, so that the stored text itself is compared and not just a number parsed
    // from it.
    QCOMPARE(IniFile(session.iniPath().toStdString()).read().readString("Options", "HistoryListSize", ""), std::to_string(stored));
    QCOMPARE(session.spin()->text(), shownAfter);
}

// Picks a bold italic font and expects only its family to be used: the label keeps its own pixel
// size, weight and slant. Two installed faces are needed, so that the chosen name differs from the
// stored one.
void OptionsTest::changeTakesOnlyTheFaceName()
{
    const QStringList faces = installedScalableFaces();
    if (faces.size() < 2)
        QSKIP("fewer than two scalable faces are installed");
    const QString& stored = faces[0];
    const QString& chosenFace = faces[1];
    OptionsSession session;
    const QByteArray file = "[Options]\nFontName=" + stored.toUtf8() + "\n";
    session.store(file);
    session.open();
    const QFont labelFontBefore = session.fontLabel()->font();
    QFont offered;
    bool onlyScalable = false;
    // The click on btnChange runs this before it returns, so the locals captured by reference are
    // valid and filled in when the checks below read them.
    session.dialog->showFontDialog = [&](QFontDialog& fonts) {
        offered = fonts.currentFont();
        onlyScalable = fonts.testOption(QFontDialog::ScalableFonts);
        // 10 points is the size the dialog accepts; bold and italic are set so that the label
        // would show it if they were taken over.
        QFont chosen(chosenFace, 10);
        chosen.setBold(true);
        chosen.setItalic(true);
        fonts.setCurrentFont(chosen);
        fonts.accept();
        return fonts.result();
    };
    session.click("btnChange");
    QCOMPARE(offered.family(), stored);
    QCOMPARE(offered.pointSize(), 10);
    QVERIFY(onlyScalable);
    QCOMPARE(session.fontLabel()->text(), chosenFace);
    const QFont labelFont = session.fontLabel()->font();
    QCOMPARE(labelFont.family(), chosenFace);
    QCOMPARE(labelFont.pixelSize(), labelFontBefore.pixelSize());
    QCOMPARE(labelFont.bold(), labelFontBefore.bold());
    QCOMPARE(labelFont.italic(), labelFontBefore.italic());
    // The label must grow with a longer name, as the width it was drawn with is fixed for a short
    // one.
    QVERIFY(session.fontLabel()->width() >= session.fontLabel()->sizeHint().width());
    // Choosing a face changes the label only; the file keeps the old name until OK.
    QCOMPARE(session.stored(), file);
    session.click("btnOK");
    QCOMPARE(IniFile(session.iniPath().toStdString()).read().readString("Options", "FontName", ""), chosenFace.toStdString());
}

// Accepts at 12 points first, which must leave the font dialog open with one message, then at 10
// points, which must go through. The label changes only because of the second attempt.
void OptionsTest::fontDialogAcceptsOnlyTenPoints()
{
    const QString face = installedScalableFaces().value(0);
    if (face.isEmpty())
        QSKIP("no scalable face is installed");
    OptionsSession session;
    session.open();
    bool stayedOpen = false;
    session.dialog->showFontDialog = [&](QFontDialog& fonts) {
        // Shown explicitly because this function replaces the usual run; without it, isVisible
        // would be false whether or not the accept was refused.
        fonts.show();
        fonts.setCurrentFont(QFont(face, 12));
        fonts.accept();
        stayedOpen = fonts.isVisible();
        fonts.setCurrentFont(QFont(face, 10));
        fonts.accept();
        return fonts.result();
    };
    session.click("btnChange");
    QVERIFY(stayedOpen);
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("Size must be 10 points.")});
    QCOMPARE(session.fontLabel()->text(), face);
}

// Selects another font before rejecting, so the label would change if the dialog read the current
// font without looking at the result.
void OptionsTest::fontDialogCancelKeepsTheName()
{
    OptionsSession session;
    session.open();
    QString offered;
    session.dialog->showFontDialog = [&](QFontDialog& fonts) {
        offered = fonts.currentFont().family();
        fonts.setCurrentFont(QFont(installedScalableFaces().value(0), 10));
        fonts.reject();
        return fonts.result();
    };
    session.click("btnChange");
    // Arial itself is seldom installed: the dialog offers the face the label is drawn in.
    QCOMPARE(offered, QFontInfo(QFont(QStringLiteral("Arial"))).family());
    QCOMPARE(session.fontLabel()->text(), QStringLiteral("Arial"));
    QCOMPARE(session.fontLabel()->font().family(), QStringLiteral("Arial"));
}

// Makes two rows for each face that isn't installed. Where Arial is present its rows are left out,
// because nothing would be substituted; the made-up name normally keeps the table from being
// empty.
void OptionsTest::okWithoutAChoiceKeepsAMissingFace_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("pickAnother");
    for (const char* missing : {"Arial", "No Such Face Anywhere"}) {
        if (QFontDatabase::families().contains(QString::fromLatin1(missing)))
            continue;
        QTest::addRow("%s, OK at once", missing) << QString::fromLatin1(missing) << false;
        QTest::addRow("%s, another face picked", missing) << QString::fromLatin1(missing) << true;
    }
}

// The font dialog can only offer an installed substitute for a missing face. Accepting it
// untouched must keep the stored name: with "No Such Face Anywhere" in the file, the substitute is
// offered, yet label and file keep the old name. Picking another face replaces it.
void OptionsTest::okWithoutAChoiceKeepsAMissingFace()
{
    QFETCH(QString, stored);
    QFETCH(bool, pickAnother);
    // QFontInfo reports the face actually used for drawing, where QFont::family would just repeat
    // the missing name.
    const QString matched = QFontInfo(QFont(stored)).family();
    QString another;
    // Ends with the last scalable face that isn't the substitute, or empty if there is none.
    // Choosing the substitute itself would look the same as making no choice.
    for (const QString& face : installedScalableFaces()) {
        if (face != matched)
            another = face;
    }
    if (pickAnother && another.isEmpty())
        QSKIP("no scalable face besides the matched one is installed");
    OptionsSession session;
    session.store("[Options]\nFontName=" + stored.toUtf8() + "\n");
    session.open();
    QString offered;
    session.dialog->showFontDialog = [&](QFontDialog& fonts) {
        offered = fonts.currentFont().family();
        if (pickAnother)
            fonts.setCurrentFont(QFont(another, 10));
        fonts.accept();
        return fonts.result();
    };
    session.click("btnChange");
    QCOMPARE(offered, matched);
    const QString expected = pickAnother ? another : stored;
    QCOMPARE(session.fontLabel()->text(), expected);
    session.click("btnOK");
    QCOMPARE(IniFile(session.iniPath().toStdString()).read().readString("Options", "FontName", ""), expected.toStdString());
}

// The tooltip text is set in both cases; only whether it appears depends on the flag passed to
// open. The spin box is probed as well as a button.
void OptionsTest::hintsFollowTheMainWindow()
{
    for (const bool mainWindowShowsHints : {true, false}) {
        OptionsSession session;
        session.open(mainWindowShowsHints);
        auto* ok = session.control<QPushButton>("btnOK");
        QCOMPARE(ok->toolTip(), QStringLiteral("Accept these changes and close this window"));
        QCOMPARE(toolTipShows(ok), mainWindowShowsHints);
        QCOMPARE(toolTipShows(session.spin()), mainWindowShowsHints);
    }
}

void OptionsTest::unwritableSettingsFileKeepsTheDialogOpen()
{
    OptionsSession session;
    // Below a regular file nothing can be written, also by root.
    const QString blocker = session.directory.filePath(QStringLiteral("not-a-directory"));
    // Creates an empty regular file; the temporary QFile closes it at the end of the statement.
    // Using it as a directory in the path below makes the write fail.
    QFile(blocker).open(QIODevice::WriteOnly);
    const QString path = blocker + QStringLiteral("/rummagew.INI");
    session.open(true, path);
    session.click("btnOK");
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("Unable to write to ") + path});
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QVERIFY(session.dialog->isVisible());
    // A failed save doesn't count as OK, so the user can still leave through Cancel and the caller
    // sees no accepted change.
    QVERIFY(!session.dialog->OKPressed());
    session.click("btnCancel");
    QVERIFY(!session.dialog->isVisible());
    QVERIFY(!session.dialog->OKPressed());
}

void OptionsTest::designedLayout()
{
    OptionsSession session;
    session.open();
    QCOMPARE(session.dialog->windowTitle(), QStringLiteral("User Options"));
    QCOMPARE(session.dialog->size(), QSize(363, 194));
    QCOMPARE(session.dialog->minimumSize(), session.dialog->maximumSize());
    QVERIFY(!(session.dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(session.control<QPushButton>("btnOK")->isDefault());
    for (const char* name : {"btnCancel", "btnDefaults", "btnChange"})
        QVERIFY2(!session.control<QPushButton>(name)->isDefault(), name);
    struct Designed {
        // The object name, the designed rectangle relative to the control's parent, and the
        // expected tooltip, which is empty for the group box.
        const char* name;
        QRect where;
        const char* hint;
    };
    const Designed table[] = {
        {"rbSaveWindow", {19, 22, 152, 17}, "Bring main window up in same position as last time used"},
        {"rbAlwaysCenter", {19, 41, 156, 17}, "Always bring the main window up in the middle of the screen"},
        {"GroupBox2", {9, 65, 210, 47}, ""},
        // Both 3 and 4 pixels lower than drawn (21 and 17), so that the button clears the title
        // of its frame and the name stays level with the button's caption.
        {"lblFontName", {9, 24, 26, 16}, "Name of currently selected font"},
        {"btnChange", {135, 21, 69, 22}, "Change the currently selected font to something else"},
        {"Label1", {11, 137, 100, 16}, "Number of \"Text\" items to save in drop-down list"},
        {"spnHistoryListSize", {116, 135, 39, 26}, "Number of \"Text\" items to save in drop-down list"},
        {"chkConfirmRemove", {12, 166, 194, 17}, "Prompt for confirmation when removing filenames from list"},
        {"btnOK", {260, 11, 89, 24}, "Accept these changes and close this window"},
        {"btnCancel", {260, 44, 89, 24}, "Ignore any changes made"},
        {"btnDefaults", {260, 91, 89, 24}, "Reset options to \"factory\" settings"},
    };
    for (const Designed& designed : table) {
        auto* widget = session.control<QWidget>(designed.name);
        // Position and height must match exactly; only the width has some room, as larger fonts
        // may need more.
        QCOMPARE(widget->pos(), designed.where.topLeft());
        QCOMPARE(widget->height(), designed.where.height());
        // A caption is never cut: a control may be wider than designed, never narrower.
        QVERIFY2(widget->width() >= designed.where.width(), designed.name);
        QCOMPARE(widget->toolTip(), QString::fromUtf8(designed.hint));
    }
    for (auto* button : session.dialog->findChildren<QAbstractButton*>()) {
        // The ampersand marks the shortcut letter and isn't drawn as such, so it's left out of the
        // measured width. text() returns a copy, so the button keeps its caption.
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
        QVERIFY2(textWidth <= button->width(), qPrintable(button->objectName()));
    }
    QCOMPARE(session.spin()->minimum(), 2);
    QCOMPARE(session.spin()->maximum(), 99);
    // The platform draws a frame's title above its line: nothing may sit over either.
    for (QGroupBox* group : session.dialog->findChildren<QGroupBox*>()) {
        // Only direct children are tested, because geometry is relative to the immediate parent. A
        // widget nested deeper would be measured in other coordinates than contentsRect.
        for (QWidget* control : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(group->contentsRect().contains(control->geometry()),
                qPrintable(control->objectName() + QStringLiteral(" over the frame of ") + group->objectName()));
    }
}

QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
