/*
 * Sends key events to a shown window and checks that, while the guard object exists, Alt plus a
 * letter types nothing and moves no list row, yet still triggers a label's mnemonic. The keys go
 * to the window handle instead of to a widget, so they pass through shortcut handling and then
 * reach whichever widget has focus. That is why the window must be active before the first key.
 */
#include "widgets/AltLetterGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

class AltLetterGuardTest : public QObject {
    Q_OBJECT

private slots:
    void altLetterTypesNothingAndMovesNoListButMnemonicsStillWork();
};

void AltLetterGuardTest::altLetterTypesNothingAndMovesNoListButMnemonicsStillWork()
{
    const AltLetterGuard guard;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("&Text"));
    auto* text = new QLineEdit;
    label->setBuddy(text);
    auto* other = new QLineEdit;
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("apple"), QStringLiteral("quince")});
    auto* editor = new QPlainTextEdit;
    for (QWidget* widget : std::initializer_list<QWidget*>{label, text, other, list, editor})
        layout->addWidget(widget);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWindow* handle = window.windowHandle();

    // The plain Z proves that the edit had focus and accepts typing, so "z" alone means the Alt+Q
    // presses were swallowed and not merely lost.
    for (QWidget* edit : std::initializer_list<QWidget*>{other, editor}) {
        edit->setFocus();
        QTest::keyClick(handle, Qt::Key_Q, Qt::AltModifier);
        QTest::keyClick(handle, Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(handle, Qt::Key_Z);
    }
    QCOMPARE(other->text(), QStringLiteral("z"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("z"));

    list->setCurrentRow(0);
    list->setFocus();
    QTest::keyClick(handle, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(list->currentRow(), 0);
    QTest::keyClick(handle, Qt::Key_Q);
    QCOMPARE(list->currentRow(), 1); // a plain letter still searches the list

    // Focus is still on the list here; Alt+T matches "&Text" and must move it to the label's buddy
    // without also typing a "t".
    QTest::keyClick(handle, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(text->hasFocus());
    QVERIFY(text->text().isEmpty());
}

QTEST_MAIN(AltLetterGuardTest)
#include "tst_altletterguard.moc"
