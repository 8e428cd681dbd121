/*
 * Checks what the user is offered at a start that follows an interrupted save. Each row tears a
 * real file by overwriting it under a file size limit, optionally changes it again, then runs the
 * offer with a scripted answer. The test then compares the exact box text and buttons, the content
 * under both hard-linked names and whether the journal still holds its entry. The steps depend on
 * each other: the tear creates the journal entry that the offer reads.
 */
#include "app/InterruptedSaveOffer.h"
#include "files/FileOverwrite.h"
#include "files/OverwriteJournal.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TemporaryDirectory.h"

#include <QDateTime>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as empty.
std::string read(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What happens to the torn file between the interrupted save and the offer.
enum class Later {
    Nothing,
    Replaced,
    OldContentWrittenBack
};

} // namespace

Q_DECLARE_METATYPE(MessageButton)
Q_DECLARE_METATYPE(Later)

class InterruptedSaveOfferTest : public QObject {
    Q_OBJECT

private slots:
    void offersToPutBackWhatTheSaveTore_data();
    void offersToPutBackWhatTheSaveTore();
};

void InterruptedSaveOfferTest::offersToPutBackWhatTheSaveTore_data()
{
    QTest::addColumn<Later>("later");
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<QString>("box");     // "question", "told" or none
    QTest::addColumn<QString>("content"); // "old", "torn" or "own"
    // Whether the journal still holds the entry after the offer; only Cancel leaves it there for
    // the next start.
    QTest::addColumn<bool>("kept");
    QTest::newRow("Yes puts the old content back") << Later::Nothing << MessageButton::Yes << "question"
                                                   << "old" << false;
    QTest::newRow("No keeps the file as it is") << Later::Nothing << MessageButton::No << "question"
                                                << "torn" << false;
    QTest::newRow("Cancel asks again next time") << Later::Nothing << MessageButton::Cancel << "question"
                                                 << "torn" << true;
    QTest::newRow("a file replaced since is left alone") << Later::Replaced << MessageButton::Ok << "told"
                                                         << "own" << false;
    // No box is expected, so the scripted answer goes unused in this row.
    QTest::newRow("a file whole again asks nothing")
        << Later::OldContentWrittenBack << MessageButton::Ok << QString() << "old" << false;
}

// A save over a file with two names, cut short by a limit on the file size, then a start.
void InterruptedSaveOfferTest::offersToPutBackWhatTheSaveTore()
{
    QFETCH(Later, later);
    QFETCH(MessageButton, answer);
    QFETCH(QString, box);
    QFETCH(QString, content);
    QFETCH(bool, kept);

    const TemporaryDirectory scratch("offer");
    const auto first = scratch.path() / "notes.txt";
    const auto second = scratch.path() / "same notes.txt";
    // The old text is 3001 bytes and fits under the 8192-byte limit below; the new one is 20001
    // bytes and does not, so its write must fail partway.
    const std::string oldText = std::string(3000, 'o') + "\n";
    const std::string newText = std::string(20000, 'n') + "\n";
    std::ofstream(first, std::ios::binary) << oldText;
    std::filesystem::create_hard_link(first, second);
    OverwriteJournal journal((scratch.path() / "state").string());
    {
        // The limit lives only in this block, so that the later writes of the test and of the
        // offer are not cut short as well.
        const FileSizeLimit limit(8192);
        const int directory = ::open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY_THROWS_EXCEPTION(std::system_error,
            FileOverwrite::write(directory, "notes.txt", newText, journal, first.string()));
        ::close(directory);
    }
    const std::string torn = read(first);
    // The file holds exactly the first 8192 bytes of the new text and nothing of the old, so the
    // old content can no longer come from the file itself.
    QVERIFY(torn == newText.substr(0, 8192));
    const auto entries = journal.entries();
    QCOMPARE(entries.size(), std::size_t(1));
    // The box shows the time in the journal entry, so the expected text is built from that entry
    // and not from the clock.
    const QString when = QDateTime::fromSecsSinceEpoch(entries[0].written.tv_sec).toString("yyyy-MM-dd HH:mm:ss");

    const std::string ownText = "written since by another program\n";
    if (later == Later::Replaced) {
        // Removing the name first makes the new file a separate one; the second name stays linked
        // to the torn content.
        std::filesystem::remove(first);
        std::ofstream(first, std::ios::binary) << ownText;
    } else if (later == Later::OldContentWrittenBack) {
        // Truncating writes through the existing file, so both names get the old text back.
        std::ofstream(first, std::ios::binary | std::ios::trunc) << oldText;
    }

    ScriptedMessageBoxes boxes;
    boxes.answerWith({answer});
    InterruptedSaveOffer::offer(journal, boxes, nullptr);

    const QString path = QString::fromStdString(first.string());
    if (box == "question") {
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].kind, MessageKind::Warning);
        QCOMPARE(boxes.shown[0].text,
            "The last save of\n" + path + "\nwas interrupted (" + when
                + "): the file may hold only part of the new text.\n\nPut back the content it had before that save?\n"
                  "Yes puts it back, No keeps the file as it is now, Cancel asks again at the next start.");
        // The outer parentheses keep the commas within the braces from being taken as separators
        // of macro arguments.
        QVERIFY((boxes.shown[0].buttons == std::vector{MessageButton::Yes, MessageButton::No, MessageButton::Cancel}));
    } else if (box == "told") {
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].kind, MessageKind::Information);
        QCOMPARE(boxes.shown[0].text,
            "The last save of\n" + path + "\nwas interrupted (" + when
                + "), but the file has been changed, replaced or removed since, so it is left as it is.");
    } else {
        QVERIFY(boxes.shown.empty());
    }
    const std::string expected = content == "old" ? oldText : content == "torn" ? torn
                                                                                : ownText;
    QVERIFY(read(first) == expected);
    // Both names must show the same content, which also proves that putting it back did not break
    // the hard link. A replaced file no longer shares its content with the second name.
    if (later != Later::Replaced)
        QVERIFY(read(second) == expected);
    QCOMPARE(journal.entries().size(), std::size_t(kept ? 1 : 0));
}

QTEST_MAIN(InterruptedSaveOfferTest)
#include "tst_interruptedsaveoffer.moc"
