#include "widgets/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void realBoxShowsTextAndButtonsWithoutPictures_data();
    void realBoxShowsTextAndButtonsWithoutPictures();
    void closingWithoutAChoiceAnswersTheEscapeButton();
};

namespace {

// Reads the open box once it is shown, then presses the button captioned `press`.
struct BoxReader {
    // These are copies because the box may be gone once ask returns; they keep their defaults if
    // no message box was found.
    QString title;
    QString text;
    QStringList captions;
    bool anyButtonHasAPicture = false;

    // Call this before ask, from the same thread. The timer captures this, so the reader must stay
    // alive until the box has closed.
    void readAndPress(const QString& press)
    {
        QTimer::singleShot(0, [this, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            // Everything is read before a button is pressed, since the click closes the box.
            for (QAbstractButton* button : box->buttons()) {
                captions.append(button->text());
                anyButtonHasAPicture = anyButtonHasAPicture || !button->icon().isNull();
            }
            for (QAbstractButton* button : box->buttons()) {
                // The caption must match exactly, ampersand included: "&All" presses the button,
                // "All" would press nothing and leave the box open with ask still waiting.
                if (button->text() == press)
                    button->click();
            }
            // Without a caption the box is dismissed as the Escape key would do it, so no button
            // is clicked.
            if (press.isEmpty())
                box->reject();
        });
    }
};

} // namespace

void MessageBoxesTest::realBoxShowsTextAndButtonsWithoutPictures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("message") << int(MessageKind::Plain) << "Rummage for Windows"
                             << "OK" << int(MessageButton::Ok);
    QTest::newRow("error") << int(MessageKind::Error) << "Error"
                           << "OK" << int(MessageButton::Ok);
    QTest::newRow("confirmation, All") << int(MessageKind::Confirmation) << "Confirm"
                                       << "&All" << int(MessageButton::All);
    QTest::newRow("confirmation, No") << int(MessageKind::Confirmation) << "Confirm"
                                      << "&No" << int(MessageButton::No);
}

void MessageBoxesTest::realBoxShowsTextAndButtonsWithoutPictures()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, press);
    QFETCH(int, answer);
    const bool isQuestion = MessageKind(kind) == MessageKind::Confirmation;
    const std::vector<MessageButton> buttons = isQuestion
        ? std::vector<MessageButton>{MessageButton::Yes, MessageButton::No, MessageButton::Cancel, MessageButton::All}
        : std::vector<MessageButton>{MessageButton::Ok};
    QtMessageBoxes boxes;
    BoxReader reader;
    reader.readAndPress(press);
    const MessageButton chosen = boxes.ask(nullptr, MessageKind(kind), "Remove these filenames from the list?", buttons);
    QCOMPARE(int(chosen), answer);
    QCOMPARE(reader.title, title);
    QCOMPARE(reader.text, QStringLiteral("Remove these filenames from the list?"));
    // Captions are looked up one by one because the platform style decides the button order; the
    // size check afterwards rules out extra buttons.
    const QStringList expected = isQuestion ? QStringList{"&Yes", "&No", "Cancel", "&All"} : QStringList{"OK"};
    for (const QString& caption : expected)
        QVERIFY2(reader.captions.contains(caption), qPrintable(caption));
    QCOMPARE(reader.captions.size(), expected.size());
    QVERIFY(!reader.anyButtonHasAPicture);
}

void MessageBoxesTest::closingWithoutAChoiceAnswersTheEscapeButton()
{
    QtMessageBoxes boxes;
    BoxReader reader;
    // The box is rejected, so No must come from the box's choice of escape button and not from a
    // click.
    reader.readAndPress(QString());
    QCOMPARE(boxes.ask(nullptr, MessageKind::Confirmation, "Remove this filename from the list?",
                 {MessageButton::Yes, MessageButton::No}),
        MessageButton::No);
}

QTEST_MAIN(MessageBoxesTest)
#include "tst_messageboxes.moc"
