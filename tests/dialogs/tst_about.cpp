/*
 * Checks the texts, fonts, geometry and picture of the About box, and that no box is left once it
 * has closed. The modal case goes through showAndClose: a timer finds the open box, copies what it
 * displays into a Shown record and closes it, and the test compares the record after showModal has
 * returned. The font, frame and picture tests build a TfrmAbout directly and read its child
 * widgets by object name without showing it. Those object names are therefore part of what the
 * tests depend on.
 */
#include "base/AppInfo.h"
#include "dialogs/TfrmAbout.h"
#include "widgets/ProgramPicture.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

enum class CloseBy {
    OkButton,
    EnterKey,
    WindowClose
};

} // namespace

// Lets CloseBy travel through a QVariant, which addColumn and QFETCH need. The macro specialises a
// Qt template and must stand at global scope, hence the break between the two anonymous
// namespaces.
Q_DECLARE_METATYPE(CloseBy)

namespace {

// What one showing of the box displayed, read while it was open.
struct Shown {
    // Stays false when the timer never met an open box; the other members then hold only their
    // defaults, so this one is checked first.
    bool found = false;
    bool modal = false;
    QString title;
    QString appName;
    QString version;
    QString copyright;
    QStringList memoLines;
};

// One entry per line of the description, compared with the memo text split at line breaks. The
// trailing spaces count in the comparison, and an empty entry stands for a blank line.
QStringList expectedDescription()
{
    return {
        QStringLiteral("Rummage for Windows is a utility that makes coding in Windows 3.x "),
        QStringLiteral("and Windows 95 a little easier if your current environment does not "),
        QStringLiteral("support searching multiple files for ocurrences of specific text.  "),
        QString(),
        QStringLiteral("This will allow you to search directories and subdirectories for "),
        QStringLiteral("information, view the list of files, view and/or edit individual files, and "),
        QStringLiteral("print the list or individual files."),
        QString(),
        QStringLiteral("Any questions regarding this utility may be sent to:"),
        QStringLiteral("  ") + QString::fromUtf8(AppInfo::ContactAddress),
    };
}

// Returns the first visible About box, or null while none is open yet. Hidden boxes are passed
// over, so one left from an earlier showing can't be mistaken for the current one.
TfrmAbout* openBox()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<TfrmAbout*>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Counts hidden boxes as well, unlike openBox, because a box that was closed but not destroyed is
// what this has to reveal. Each comparison adds 0 or 1.
int remainingBoxes()
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<TfrmAbout*>(window) != nullptr;
    return count;
}

// A label that can't be found yields a marker text such as "<missing lblVersion>", so the later
// comparison fails with the label's name in its message instead of dereferencing null.
QString labelText(QWidget* box, const char* name)
{
    auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

void close(TfrmAbout* box, CloseBy closeBy)
{
    switch (closeBy) {
    case CloseBy::OkButton:
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        return;
    case CloseBy::EnterKey:
        // Pressed in the description, so only the default button can take it.
        QTest::keyClick(box->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")), Qt::Key_Return);
        return;
    case CloseBy::WindowClose:
        box->close();
        return;
    }
}

// Runs Help, About as the main window does, reads the open box and closes it the given way.
// The box is always closed, even when something is missing, so a failure cannot hang the test.
Shown showAndClose(QWidget* parent, CloseBy closeBy)
{
    Shown shown;
    QTimer poll;
    poll.setInterval(10);
    // The callback has to run inside the event loop of showModal, since the code after that call
    // is reached only once the box has closed. Capturing by reference is valid because poll and
    // shown outlive that call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmAbout* box = openBox();
        if (!box)
            return;
        // Stopped before the box is read and closed, so that event handling during the closing
        // can't start a second reading.
        poll.stop();
        shown.found = true;
        // Both conditions are needed: the first is a property of the box, the second says that
        // it's the window now blocking the others.
        shown.modal = box->isModal() && QApplication::activeModalWidget() == box;
        shown.title = box->windowTitle();
        shown.appName = labelText(box, "lblAppName");
        shown.version = labelText(box, "lblVersion");
        shown.copyright = labelText(box, "lblCopyright");
        if (auto* memo = box->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
            shown.memoLines = memo->toPlainText().split(QLatin1Char('\n'));
        close(box, closeBy);
        if (box->isVisible())
            box->done(QDialog::Rejected);
    });
    poll.start();
    TfrmAbout::showModal(parent);
    // Deletion asked for with deleteLater waits for an event loop. Delivering those events here
    // lets the caller count the remaining boxes right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    // The column name and type must match the QFETCH in the test of the same name; Qt Test runs
    // that test once for each row.
    void showsTheSameTextsEachTimeAndLeavesNoBoxBehind_data()
    {
        QTest::addColumn<CloseBy>("closeBy");
        QTest::newRow("OK button") << CloseBy::OkButton;
        QTest::newRow("Enter key") << CloseBy::EnterKey;
        QTest::newRow("window close") << CloseBy::WindowClose;
    }

    void showsTheSameTextsEachTimeAndLeavesNoBoxBehind()
    {
        QFETCH(CloseBy, closeBy);
        QWidget mainWindow;
        mainWindow.show();
        // The second round shows that the first left nothing behind that changes the texts or
        // blocks a new box.
        for (int showing = 1; showing <= 2; ++showing) {
            const Shown shown = showAndClose(&mainWindow, closeBy);
            QVERIFY2(shown.found, "the About box did not open");
            QVERIFY(shown.modal);
            QCOMPARE(shown.title, QStringLiteral("About"));
            QCOMPARE(shown.appName, QStringLiteral("Rummage For Windows"));
            QCOMPARE(shown.version, QStringLiteral("Version 3.0"));
            QCOMPARE(shown.copyright, QString::fromUtf8(AppInfo::AuthorLine));
            QCOMPARE(shown.memoLines, expectedDescription());
            QCOMPARE(remainingBoxes(), 0);
            // Searches the children of the parent too, since a box could stay owned by the main
            // window and pile up there with each showing.
            QVERIFY(mainWindow.findChildren<TfrmAbout*>().isEmpty());
        }
    }

    void eachTextFitsInItsDesignedFont_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("application name") << QStringLiteral("lblAppName") << 13 << true;
        QTest::newRow("version") << QStringLiteral("lblVersion") << 13 << false;
        QTest::newRow("author") << QStringLiteral("lblCopyright") << 12 << false;
        QTest::newRow("first credit") << QStringLiteral("lblCredit1") << 12 << false;
        QTest::newRow("second credit") << QStringLiteral("lblCredit2") << 12 << false;
        QTest::newRow("OK") << QStringLiteral("btnOk") << 13 << true;
        QTest::newRow("description") << QStringLiteral("Memo1") << 13 << false;
    }

    // Works on a box that is never shown, so sizes and fonts must already be set by its
    // constructor. Labels are also measured; the button and the description have only their font
    // checked.
    void eachTextFitsInItsDesignedFont()
    {
        QFETCH(QString, name);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        TfrmAbout box;
        auto* widget = box.findChild<QWidget*>(name);
        QVERIFY(widget);
        // QFont::family gives the requested name, not the face the system substitutes, so this
        // holds on machines without Arial.
        QCOMPARE(widget->font().family(), QStringLiteral("Arial"));
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QCOMPARE(widget->font().bold(), bold);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // The size hint is the room the text needs in its current font; a hint above the
            // actual size would mean a cut text.
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
            QVERIFY2(label->sizeHint().height() <= label->height(), qPrintable(label->text()));
            QVERIFY(box.findChild<QFrame*>(QStringLiteral("Panel1"))->rect().contains(label->geometry()));
        }
    }

    void boxKeepsItsDesignedFrame()
    {
        TfrmAbout box;
        // Equal minimum and maximum sizes keep the user from resizing the box.
        QCOMPARE(box.minimumSize(), QSize(450, 328));
        QCOMPARE(box.maximumSize(), QSize(450, 328));
        auto* panel = box.findChild<QFrame*>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
        auto* name = box.findChild<QLabel*>(QStringLiteral("lblAppName"));
        auto* version = box.findChild<QLabel*>(QStringLiteral("lblVersion"));
        // QRect::right is left + width - 1, so labels that touch still pass: one at 10 with width
        // 20 has right() 29, and its neighbour may start at 30.
        QVERIFY(name->geometry().right() < version->geometry().left());
        QCOMPARE(name->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(version->palette().color(QPalette::WindowText), QColor(Qt::black));
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("btnOk"));
        // The Enter key row of the closing test relies on this, as the key is pressed in the
        // description and not on the button.
        QVERIFY(ok->isDefault());
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        auto* memo = box.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void showsTheProgramPicture()
    {
        const QImage picture = programPicture().toImage();
        QCOMPARE(picture.size(), QSize(32, 32));
        // Counts pixels that are at least partly opaque. The bound is 1024 / 3 = 341 in integer
        // arithmetic, so 342 drawn pixels are the fewest that pass.
        int drawnPixels = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                drawnPixels += qAlpha(picture.pixel(x, y)) > 0;
        }
        // An empty or missing drawing renders fully transparent.
        QVERIFY2(drawnPixels > 32 * 32 / 3, qPrintable(QString::number(drawnPixels)));

        TfrmAbout box;
        const QPixmap shown = box.findChild<QLabel*>(QStringLiteral("Image2"))->pixmap();
        QCOMPARE(shown.toImage(), picture);

        const QList<QSize> iconSizes = programIcon().availableSizes();
        for (int size : {16, 32, 48, 64})
            QVERIFY2(iconSizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        QVERIFY(!box.windowIcon().isNull());
    }
};

// Supplies main with an application object, which widgets and pixmaps need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
