/*
 * Prints through the dialog into PDF files, or to a CUPS queue in one test, and checks the files,
 * the message boxes and the state the dialog returns to. A test fills session.results, calls
 * open() with the selected rows, picks an item with choose() and starts the job with print(),
 * which returns when printing has ended. The PDF files made are then taken from session.target in
 * the order of the jobs. Whatever must happen during a job runs from a timer started before
 * print(), because the dialog lets events run while it prints.
 */
#include "print/CompletePdf.h"
#include "print/PrinterCanvas.h"
#include "support/FileSizeLimit.h"
#include "support/PdfText.h"
#include "support/PrintSession.h"
#include "support/SmallTmpfs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

#include <optional>

// What the print dialog prints: PDF files read back with poppler's tools.
class PrintJobsTest : public QObject {
    Q_OBJECT

private slots:
    void listOfAllFilesPrintsHeadingNamesTotalsAndFooter();
    void listOfSelectedFilesWithoutHeadingsOrFooters();
    void contentsOfThreeFilesAreThreeJobs();
    void missingFirstFileIsReportedAndTheOthersPrinted();
    void contentsBelowASwappedFolderPrintNothingOutside_data();
    void contentsBelowASwappedFolderPrintNothingOutside();
    void cancelStopsThePrintAndCloseIsRefusedMeanwhile();
    void setupChangesTheNextPrint();
    void pdfJobsNeverOverwriteAFile();
    void contentsWithNothingSelectedPrintsNothing();
    void printerFailureIsReportedAndTheDialogStaysUsable();
    void marginsLeavingNoWidthAreReported();
    void fullDiskIsReportedLeavesNothingAndSpoilsNoLaterJob_data();
    void fullDiskIsReportedLeavesNothingAndSpoilsNoLaterJob();
    void jobHasNoNameUntilItIsWhole();
    void onlyAWholePdfCountsAsComplete_data();
    void onlyAWholePdfCountsAsComplete();
    void setupsPageRangeAndCopiesArePrinted_data();
    void setupsPageRangeAndCopiesArePrinted();
    void vanishedPrinterIsReported_data();
    void vanishedPrinterIsReported();
};

namespace {

// The page number in each page's heading, in the order of the pages.
QList<int> headingNumbers(const QString& pdf)
{
    QList<int> numbers;
    const QRegularExpression page(QStringLiteral("Page (\\d+)"));
    // A page without a heading adds 0, since an empty capture converts to 0. The list therefore
    // has one number for each page, and a missing heading shows up as a mismatch.
    for (const QString& text : pdfPages(pdf))
        numbers.append(page.match(text).captured(1).toInt());
    return numbers;
}

// Every entry of a directory, hidden ones included.
QStringList entriesOf(const QString& directory)
{
    // A directory that does not exist gives an empty list too, so "no entries" also holds where
    // the directory was not created.
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Where this process's open descriptors lead below a directory: a job's file, named or not.
QStringList descriptorsInto(const QString& directory)
{
    QStringList found;
    // The entries are symbolic links named after the descriptor numbers. QDir leaves out links
    // whose target does not exist unless System is given, and a file without a name is such a
    // target.
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(entry));
        // The slash keeps out the directory itself and neighbours whose names merely begin the
        // same, such as "pdf2" beside "pdf".
        if (target.startsWith(directory + QLatin1Char('/')))
            found.append(target);
    }
    return found;
}

} // namespace

void PrintJobsTest::listOfAllFilesPrintsHeadingNamesTotalsAndFooter()
{
    PrintSession session;
    // 150 names fill three pages, which gives a first, a middle and a last page to look at.
    session.results = madeUpPaths(150);
    // One row is selected, yet item 0 has to list all 150 files, as the totals on the last page
    // show.
    session.open({3});
    session.choose(0);
    session.print();

    QCOMPARE(session.target->pdfFiles().size(), 1);
    const QString pdf = session.target->pdfFiles().front();
    QCOMPARE(pdfPageCount(pdf), 3);
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    const QStringList first = pages[0].split(QLatin1Char('\n'));
    QVERIFY2(first[0].contains(QStringLiteral("Page 1")), qPrintable(first[0]));
    // The date and time at the left, lower-cased.
    const QString dateTime = first[0].section(QStringLiteral("Page 1"), 0, 0).trimmed();
    QVERIFY2(!dateTime.isEmpty() && !dateTime.contains(QRegularExpression(QStringLiteral("[A-Z]"))), qPrintable(dateTime));
    QVERIFY(pages[0].contains(QStringLiteral(
        "When files were searched, letter \"case\" was respected and search type was \"whole word\".")));
    QVERIFY(pages[0].contains(QStringLiteral("Files containing \"needle\" in ") + session.directory.path()
        + QStringLiteral(" and subdirectories follow:")));
    QVERIFY(pages[0].contains(QStringLiteral("/data/files/name00000.txt")));
    QVERIFY(pages[2].contains(QStringLiteral("/data/files/name00149.txt")));
    QVERIFY(pages[2].contains(QStringLiteral("Page 3")));
    QVERIFY(pages[2].contains(QStringLiteral("Number of Files Listed: 150")));
    QVERIFY(pages[2].contains(QStringLiteral("Total Files Searched..: 40")));
    for (const QString& page : pages)
        QVERIFY(holdsFooter(page));
    // The body in the fixed-pitch print face ("Courier New" matches Liberation Mono where the
    // setup's fonts are installed), heading and footer in its bold.
    const QString face = QFontInfo(PrinterCanvas::printFont()).family().remove(QLatin1Char(' '));
    // The names come in no order the test relies on, so they are sorted; the plain face sorts
    // before the same name with "-Bold" added. Spaces were taken out of the family name above
    // because font names in a PDF have none.
    QStringList fonts = pdfFontNames(pdf);
    fonts.sort();
    QCOMPARE(fonts, QStringList({face, face + QStringLiteral("-Bold")}));
}

void PrintJobsTest::listOfSelectedFilesWithoutHeadingsOrFooters()
{
    PrintSession session;
    session.results = madeUpPaths(5);
    // The rows are given as 4, 1, but the list has to follow the order of the results, so
    // name00001 is expected before name00004.
    session.open({4, 1});
    session.choose(1);
    session.control<QCheckBox>("chkHeadings")->setChecked(false);
    session.control<QCheckBox>("chkFooters")->setChecked(false);
    session.print();

    // value(0) gives an empty name when no job was made, where front() would have no element to
    // return. Joining the pages lets one search cover them all.
    const QString text = pdfPages(session.target->pdfFiles().value(0)).join(QLatin1Char('\f'));
    QVERIFY(!text.contains(QStringLiteral("Page 1")));
    QVERIFY(!holdsFooter(text));
    const qsizetype one = text.indexOf(QStringLiteral("name00001"));
    const qsizetype four = text.indexOf(QStringLiteral("name00004"));
    // indexOf() gives -1 for a missing name, so this checks that both names are there as well as
    // their order.
    QVERIFY(one > 0 && four > one);
    QVERIFY(!text.contains(QStringLiteral("name00000")));
    QVERIFY(text.contains(QStringLiteral("Number of Files Listed: 2")));
}

void PrintJobsTest::contentsOfThreeFilesAreThreeJobs()
{
    PrintSession session;
    const QByteArray longLine(300, 'w');
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        session.results.push_back(session.writeFile(QString::fromLatin1(name), QByteArray(name) + "\n" + longLine + "\ncaf\xc3\xa9 end\n").toStdString());
    session.open({0, 1, 2});
    session.choose(2);
    session.print();

    QCOMPARE(session.target->pdfFiles().size(), 3);
    for (int job = 0; job < 3; ++job) {
        const QString pdf = session.target->pdfFiles()[job];
        QCOMPARE(pdfPageCount(pdf), 1);
        const QString page = pdfPages(pdf).value(0);
        const QString heading = page.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(heading.contains(QString::fromStdString(session.results[job])), qPrintable(heading));
        QVERIFY(heading.contains(QStringLiteral("Page 1")));
        QVERIFY(holdsFooter(page));
        QVERIFY(page.contains(QStringLiteral("caf\u00e9 end")));
        // The long line is wrapped whole onto lines of its own.
        qsizetype wrapped = 0;
        int pieces = 0;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            // Matches lines made of nothing but "w", so the name at the top of "two.txt" is not
            // counted.
            if (QRegularExpression(QStringLiteral("^\\s*w+\\s*$")).match(line).hasMatch()) {
                wrapped += line.trimmed().size();
                ++pieces;
            }
        }
        // The pieces must add up to all 300 letters, so none may be lost or doubled at a break.
        // Lines of 120, 120 and 60 would pass with three pieces; a line cut off at the page edge
        // would fail.
        QCOMPARE(wrapped, qsizetype(300));
        QVERIFY(pieces >= 3);
    }
    QVERIFY(session.boxes.shown.empty());
}

void PrintJobsTest::missingFirstFileIsReportedAndTheOthersPrinted()
{
    PrintSession session;
    session.results = {session.directory.filePath(QStringLiteral("gone.txt")).toStdString(),
        session.writeFile(QStringLiteral("b.txt"), "bee\n").toStdString(),
        session.writeFile(QStringLiteral("c.txt"), "sea\n").toStdString()};
    // No item marked prints the contents of the selected files.
    session.ini().writeInteger("Print", "PrintInfo", -5);
    // The stored -5 is held to -1 when the dialog opens, which leaves every item unmarked.
    session.open({0, 1, 2});
    QCOMPARE(checkedItem(session), -1);
    session.print();

    // One box for the missing file and no more: the remaining files are printed without a further
    // question, and the missing one leaves no PDF behind, so two jobs are counted.
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("Couldn't open file: ") + session.directory.filePath(QStringLiteral("gone.txt"))});
    QCOMPARE(session.boxes.shown.front().buttons, std::vector<MessageButton>{MessageButton::Ok});
    QCOMPARE(session.target->pdfFiles().size(), 2);
    QVERIFY(pdfPages(session.target->pdfFiles()[0]).value(0).contains(QStringLiteral("bee")));
    QVERIFY(pdfPages(session.target->pdfFiles()[1]).value(0).contains(QStringLiteral("sea")));
}

void PrintJobsTest::contentsBelowASwappedFolderPrintNothingOutside_data()
{
    QTest::addColumn<QString>("swapped");
    QTest::addColumn<QString>("linkTarget");
    // In the first row top/sub itself becomes a link to the outside "sub". In the second, top
    // becomes a link to the outside folder, so that top/sub/a.txt leads to the outside sub/a.txt.
    // The listed path resolves to the outside file in both.
    QTest::newRow("the folder") << QStringLiteral("top/sub") << QStringLiteral("sub");
    QTest::newRow("the folder above") << QStringLiteral("top") << QStringLiteral(".");
}

// The search listed top/sub/a.txt; then a folder on its way became a link to a folder outside
// the search that holds a file of the same name.
void PrintJobsTest::contentsBelowASwappedFolderPrintNothingOutside()
{
    QFETCH(QString, swapped);
    QFETCH(QString, linkTarget);
    PrintSession session;
    QTemporaryDir outside;
    writeTestFile(outside.filePath(QStringLiteral("sub")), QStringLiteral("a.txt"), "outside text\n");
    const QString listed = session.writeFile(QStringLiteral("top/sub/a.txt"), "listed text\n");
    QDir home(session.directory.path());
    // The real folder is moved aside first, because a link cannot be created under a name that is
    // still taken.
    QVERIFY(home.rename(swapped, QStringLiteral("moved")));
    QVERIFY(QFile::link(outside.filePath(linkTarget), session.directory.filePath(swapped)));
    session.results = {listed.toStdString()};
    session.open({0});
    session.choose(2);
    session.print();

    // The listed path does lead to a readable file at this point, so the message shows that the
    // dialog refuses to go through the link rather than that nothing was found.
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("Couldn't open file: ") + listed});
    for (const QString& pdf : session.target->pdfFiles())
        QVERIFY(!pdfPages(pdf).join(QString()).contains(QStringLiteral("outside text")));
}

void PrintJobsTest::cancelStopsThePrintAndCloseIsRefusedMeanwhile()
{
    PrintSession session;
    // Long enough that the job is still running when the timer below fires.
    session.results = madeUpPaths(20000);
    for (const char* name : {"a.txt", "b.txt"})
        session.writeFile(QString::fromLatin1(name), "text\n");
    session.open({0});
    session.choose(0);
    auto* cancel = session.control<QPushButton>("btnCancel");
    QString captionWhilePrinting;
    bool okEnabledWhilePrinting = true;
    bool stillOpen = false;
    bool cancelledAtOnce = false;
    // Queued before print() starts, this runs when the job first lets events through. It only
    // records what it sees, because a failed QCOMPARE in here would leave the lambda and not the
    // test; the comparisons follow once print() has returned.
    QTimer::singleShot(0, session.dialog, [&] {
        captionWhilePrinting = cancel->text();
        okEnabledWhilePrinting = session.control<QPushButton>("btnOK")->isEnabled();
        // Closing during a job must leave the dialog open and show a message, while Escape right
        // after it has to act as Cancel. The button is expected to be disabled at once, before the
        // job has wound down.
        session.dialog->close();
        stillOpen = session.dialog->isVisible();
        QTest::keyClick(session.dialog, Qt::Key_Escape);
        cancelledAtOnce = !cancel->isEnabled();
    });
    session.print();

    QCOMPARE(captionWhilePrinting, QStringLiteral("&Cancel"));
    QVERIFY(!okEnabledWhilePrinting);
    QVERIFY(stillOpen);
    QVERIFY(cancelledAtOnce);
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("Use Cancel to stop printing.")});
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Information);
    // The job was ended normally after the first lines: far fewer pages than the whole list.
    QCOMPARE(session.target->pdfFiles().size(), 1);
    const int pages = pdfPageCount(session.target->pdfFiles().front());
    QVERIFY2(pages >= 1 && pages < 50, qPrintable(QString::number(pages)));
    // A cancelled job still finishes its last page, footer included.
    QVERIFY(holdsFooter(pdfPages(session.target->pdfFiles().front()).back()));
    // Idle again, and able to print again.
    QCOMPARE(cancel->text(), QStringLiteral("&Close"));
    QVERIFY(cancel->isEnabled());
    QVERIFY(session.control<QPushButton>("btnOK")->isEnabled());
    QVERIFY(session.control<QPushButton>("btnOK")->isDefault());
    QVERIFY(!session.dialog->isPrinting());
    cancel->click();
    // The click may have deleted the dialog, so the pointer is checked before it is used.
    QVERIFY(!session.dialog || !session.dialog->isVisible());
}

void PrintJobsTest::setupChangesTheNextPrint()
{
    PrintSession session;
    session.results = madeUpPaths(3);
    session.open();
    QPrinter* seen = nullptr;
    QString shownFile;
    // Stands in for the real setup dialog, so the click opens no window that would wait for a
    // user. This first one only reads the file name and changes nothing, which makes the print
    // after it the portrait sample.
    session.dialog->PrinterSetupDialog1 = [&](QPrinter& printer, QWidget*) { shownFile = printer.outputFileName(); };
    session.control<QPushButton>("btnSetup")->click();
    session.print();
    session.dialog->PrinterSetupDialog1 = [&](QPrinter& printer, QWidget*) {
        seen = &printer;
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    session.control<QPushButton>("btnSetup")->click();
    session.print();

    // The setup dialog shows where PDF files go before the first print.
    QCOMPARE(shownFile, session.directory.filePath(QStringLiteral("pdf/Rummage print.pdf")));
    // The setup works on the target's own printer object, so what it sets there holds for the next
    // job.
    QCOMPARE(seen, &session.target->printer());
    QCOMPARE(session.target->pdfFiles().size(), 2);
    // A setup that chose no file of its own leaves the jobs' names as they were.
    for (const QString& made : session.target->pdfFiles())
        QVERIFY2(made.startsWith(session.directory.filePath(QStringLiteral("pdf/Rummage print 2"))), qPrintable(made));
    const QStringList portrait = pdfPageSize(session.target->pdfFiles()[0]).split(QStringLiteral(" x "));
    const QStringList landscape = pdfPageSize(session.target->pdfFiles()[1]).split(QStringLiteral(" x "));
    QVERIFY(portrait.value(0).toDouble() < portrait.value(1).toDouble());
    // Landscape has to be the same paper turned: width and height change places and keep their
    // values.
    QCOMPARE(landscape, QStringList({portrait.value(1), portrait.value(0)}));
}

void PrintJobsTest::pdfJobsNeverOverwriteAFile()
{
    PrintSession session;
    const QString chosen = session.directory.filePath(QStringLiteral("mine.pdf"));
    // The chosen name is taken before the first job, so each job sent there has to find another
    // one.
    writeTestFile(session.directory.path(), QStringLiteral("mine.pdf"), "not a job");
    session.results = {session.writeFile(QStringLiteral("a.txt"), "a\n").toStdString(),
        session.writeFile(QStringLiteral("b.txt"), "b\n").toStdString()};
    session.open({0, 1});
    // This takes effect at the click on the setup button below, not here, so the first print still
    // uses the dialog's own names in the pdf folder.
    session.dialog->PrinterSetupDialog1 = [&](QPrinter& printer, QWidget*) { printer.setOutputFileName(chosen); };
    session.choose(2);
    session.print();
    session.control<QPushButton>("btnSetup")->click();
    session.print();
    session.choose(0);
    session.print();

    const QString pdfs = session.directory.filePath(QStringLiteral("pdf/"));
    const QStringList made = session.target->pdfFiles();
    // Two contents jobs before the setup, two after it and one list make five.
    QCOMPARE(made.size(), 5);
    QVERIFY2(made[0].startsWith(pdfs + QStringLiteral("Rummage print ")) && made[0].endsWith(QStringLiteral(" a.txt.pdf")),
        qPrintable(made[0]));
    QVERIFY2(made[1].endsWith(QStringLiteral(" b.txt.pdf")), qPrintable(made[1]));
    const QString mine = session.directory.filePath(QStringLiteral("mine (%1).pdf"));
    // Numbering starts at 2 because mine.pdf itself exists. The two contents jobs take (2) and
    // (3), and the list printed later goes on with (4) instead of starting over.
    QCOMPARE(made.mid(2), QStringList({mine.arg(2), mine.arg(3), mine.arg(4)}));
    QFile kept(chosen);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not a job"));
    QCOMPARE(pdfPageCount(made[4]), 1);
}

void PrintJobsTest::contentsWithNothingSelectedPrintsNothing()
{
    PrintSession session;
    session.results = madeUpPaths(3);
    session.open();
    // The item for contents can be chosen with no row selected; the print then has no file to work
    // on and ends without a job and without a message.
    session.choose(2);
    session.print();
    QVERIFY(session.target->pdfFiles().isEmpty());
    QVERIFY(session.boxes.shown.empty());
}

void PrintJobsTest::printerFailureIsReportedAndTheDialogStaysUsable()
{
    PrintSession session;
    // The folders above the last one do not exist either, so no PDF can be started there. The
    // target is replaced before open(), so that the dialog works with this one.
    session.target = std::make_unique<PrintTarget>(session.directory.filePath(QStringLiteral("no/such/directory")));
    session.results = madeUpPaths(3);
    session.open();
    session.print();

    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QVERIFY2(session.boxes.texts().front().startsWith(QStringLiteral("Couldn't start printing to PDF files in")),
        qPrintable(session.boxes.texts().front()));
    // After a failed start the dialog has to be back in its idle state: Print enabled, the other
    // button reading Close again and working as such.
    QVERIFY(!session.dialog->isPrinting());
    QVERIFY(session.control<QPushButton>("btnOK")->isEnabled());
    QCOMPARE(session.control<QPushButton>("btnCancel")->text(), QStringLiteral("&Close"));
    session.control<QPushButton>("btnCancel")->click();
    QVERIFY(!session.dialog || !session.dialog->isVisible());
}

void PrintJobsTest::marginsLeavingNoWidthAreReported()
{
    PrintSession session;
    // 20000 still fits a 16-bit margin, so it is kept as stored and reaches the page layout, where
    // it takes up more than the width of the page.
    session.ini().writeInteger("Print", "LeftMargin", 20000);
    session.results = madeUpPaths(3);
    session.open();
    session.print();

    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QVERIFY2(session.boxes.texts().front().startsWith(QStringLiteral("The print margins leave no room on the page")),
        qPrintable(session.boxes.texts().front()));
    // The margins are found unusable before a job exists, so no file may be left or counted.
    QVERIFY(session.target->pdfFiles().isEmpty());
    QVERIFY(session.control<QPushButton>("btnOK")->isEnabled());
    QVERIFY(!session.dialog->isPrinting());
}

void PrintJobsTest::fullDiskIsReportedLeavesNothingAndSpoilsNoLaterJob_data()
{
    QTest::addColumn<bool>("onTmpfs");
    QTest::newRow("tmpfs of 64 KB") << true;
    QTest::newRow("file size limit of 64 KB") << false;
}

void PrintJobsTest::fullDiskIsReportedLeavesNothingAndSpoilsNoLaterJob()
{
    QFETCH(bool, onTmpfs);
    // 65536 bytes, well below what the 5000 names need, so the room runs out in the middle of the
    // job and not at its start.
    constexpr std::size_t Room = 64 * 1024;
    PrintSession session;
    const QString pdfs = session.directory.filePath(QStringLiteral("pdf"));
    // Held as optionals so that each shortage can be ended by reset() in the middle of the test,
    // and is ended by their destructors when a check leaves early.
    std::optional<SmallTmpfs> disk;
    std::optional<FileSizeLimit> limit;
    if (onTmpfs) {
        disk.emplace(pdfs.toStdString(), Room);
        if (!disk->mounted())
            QSKIP("mounting a tmpfs needs root and a system that allows it; the file size limit stands in");
    }
    // About 80 pages: a PDF of a few hundred kilobytes.
    session.results = madeUpPaths(5000);
    session.open();
    session.choose(0);
    if (!onTmpfs)
        limit.emplace(Room);
    session.print();
    limit.reset();

    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QVERIFY2(session.boxes.texts().front().startsWith(QStringLiteral("Couldn't write ") + pdfs + QStringLiteral("/Rummage print ")),
        qPrintable(session.boxes.texts().front()));
    // Looked at while the tmpfs is still mounted; after disk.reset() its contents would be gone
    // and the check would prove nothing.
    QCOMPARE(entriesOf(pdfs), QStringList());
    // An open file without a name is not in the directory listing but still takes up room, so the
    // descriptors are checked as well.
    QCOMPARE(descriptorsInto(pdfs), QStringList());
    QVERIFY(session.target->pdfFiles().isEmpty());
    QVERIFY(!session.dialog->isPrinting());
    QVERIFY(session.control<QPushButton>("btnOK")->isEnabled());
    QCOMPARE(session.control<QPushButton>("btnCancel")->text(), QStringLiteral("&Close"));

    // Room again (the tmpfs gone, or the limit lifted): the next job is whole.
    disk.reset();
    // Emptied so that the comparison below sees only boxes from the second job.
    session.boxes.shown.clear();
    session.print();
    QCOMPARE(session.boxes.texts(), QStringList());
    QCOMPARE(session.target->pdfFiles().size(), 1);
    const QString pdf = session.target->pdfFiles().front();
    QVERIFY2(pdf.startsWith(pdfs + QStringLiteral("/Rummage print ")), qPrintable(pdf));
    const QStringList pages = pdfPages(pdf);
    QVERIFY2(pages.size() > 50, qPrintable(QString::number(pages.size())));
    // The totals stand at the end of the list, so finding them on the last page shows that nothing
    // of the failed job cut this one short.
    QVERIFY(pages.back().contains(QStringLiteral("Number of Files Listed: 5000")));
}

// A job killed half-way leaves no name behind when no name exists until the job is whole.
void PrintJobsTest::jobHasNoNameUntilItIsWhole()
{
    PrintSession session;
    const QString pdfs = session.directory.filePath(QStringLiteral("pdf"));
    session.results = madeUpPaths(5000);
    session.open();
    session.choose(0);
    // Looked at whenever events run while the job prints.
    QStringList duringTheJob;
    int looks = 0;
    QTimer look;
    // With an interval of 0 the timer fires each time the job lets events run, which gives many
    // looks in one print.
    look.setInterval(0);
    connect(&look, &QTimer::timeout, session.dialog, [&] {
        // Looks outside the job are dropped; they would count towards the total without showing
        // anything about a file being written.
        if (!session.dialog->isPrinting())
            return;
        duringTheJob += entriesOf(pdfs);
        ++looks;
    });
    look.start();
    session.print();
    look.stop();

    // Without this the loop below would pass even if the folder had not been looked at during the
    // job.
    QVERIFY2(looks > 2, qPrintable(QString::number(looks)));
    // Without /proc (a bare chroot) a temporary of the program's own stands in, which the next
    // job removes when this one was killed; with it there is no name at all.
    const bool unnamedFiles = QFileInfo::exists(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : duringTheJob)
        QVERIFY2(!unnamedFiles && entry.startsWith(QStringLiteral("Rummage print.pdf.rummage-")), qPrintable(entry));
    QCOMPARE(session.target->pdfFiles().size(), 1);
    // The finished job's own name has to be the one entry left, so a temporary must be gone by
    // now.
    QCOMPARE(entriesOf(pdfs), QStringList({QFileInfo(session.target->pdfFiles().front()).fileName()}));
    QVERIFY(pdfPageCount(session.target->pdfFiles().front()) > 50);
}

void PrintJobsTest::onlyAWholePdfCountsAsComplete_data()
{
    QTest::addColumn<int>("cutAt");    // where bytes go missing, from the start; -1: none
    QTest::addColumn<int>("cutBytes"); // how many; -1: all to the end
    QTest::addColumn<bool>("complete");
    QTest::newRow("whole") << -1 << 0 << true;
    QTest::newRow("cut short") << 8192 << -1 << false;
    QTest::newRow("its end lost") << -7 << -1 << false;
    // Bytes 4096 to 8191 are taken out and the rest moves down, so the file still has its proper
    // end while objects after the gap sit 4096 bytes before their recorded offsets.
    QTest::newRow("a block lost in the middle, the rest written") << 4096 << 4096 << false;
    QTest::newRow("empty") << 0 << -1 << false;
}

// A write that failed for a while and then went on leaves a file that ends as a PDF does, but
// whose table of offsets no longer meets its objects.
void PrintJobsTest::onlyAWholePdfCountsAsComplete()
{
    QFETCH(int, cutAt);
    QFETCH(int, cutBytes);
    QFETCH(bool, complete);
    PrintSession session;
    session.results = madeUpPaths(500);
    session.open();
    session.choose(0);
    session.print();
    QFile printed(session.target->pdfFiles().value(0));
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QByteArray bytes = printed.readAll();
    // More than 24576 bytes, so that the cuts at 4096 and 8192 fall inside the file with plenty
    // left behind them.
    QVERIFY(bytes.size() > 3 * 8192);
    if (cutAt != -1) {
        // A negative start counts from the end: -7 in a file of 30000 bytes gives 29993, and the
        // last 7 bytes go. Since -1 means no cut, a loss of just the last byte cannot be written
        // as a row.
        const qsizetype from = cutAt < 0 ? bytes.size() + cutAt : cutAt;
        bytes.remove(from, cutBytes < 0 ? bytes.size() - from : cutBytes);
    }
    QTemporaryFile copy;
    QVERIFY(copy.open());
    copy.write(bytes);
    // The check reads through the descriptor and would miss bytes still in Qt's buffer. The
    // position now stands behind the last byte written, so isCompletePdf() cannot count on
    // starting at 0.
    copy.flush();

    QCOMPARE(isCompletePdf(copy.handle()), complete);
}

void PrintJobsTest::setupsPageRangeAndCopiesArePrinted_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("printed");
    // The columns are from, to, copies, collate and the page numbers expected in order. From 0
    // stands for all pages, and the 150 names make three. Collated copies repeat the whole range,
    // as in 1, 2, 3, 1, 2, 3; uncollated ones repeat each page, as in 2, 2, 3, 3.
    QTest::newRow("pages 2-3") << 2 << 3 << 1 << true << QList<int>{2, 3};
    QTest::newRow("all pages, 2 copies collated") << 0 << 0 << 2 << true << QList<int>{1, 2, 3, 1, 2, 3};
    QTest::newRow("pages 2-3, 2 copies uncollated") << 2 << 3 << 2 << false << QList<int>{2, 2, 3, 3};
    QTest::newRow("page 3 only, 3 copies collated") << 3 << 3 << 3 << true << QList<int>{3, 3, 3};
    QTest::newRow("pages 5-6 of 3") << 5 << 6 << 1 << true << QList<int>{};
}

void PrintJobsTest::setupsPageRangeAndCopiesArePrinted()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QList<int>, printed);
    PrintSession session;
    session.results = madeUpPaths(150);
    session.open();
    session.choose(0);
    session.dialog->PrinterSetupDialog1 = [&](QPrinter& printer, QWidget*) {
        printer.setPrintRange(from == 0 ? QPrinter::AllPages : QPrinter::PageRange);
        if (from != 0)
            printer.setFromTo(from, to);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
    };
    session.control<QPushButton>("btnSetup")->click();
    session.print();

    QVERIFY(session.boxes.shown.empty());
    // A range beyond the last page gives no job at all: no file, not even an empty one, and no
    // message.
    if (printed.isEmpty()) {
        QVERIFY(session.target->pdfFiles().isEmpty());
        QCOMPARE(entriesOf(session.directory.filePath(QStringLiteral("pdf"))), QStringList());
        return;
    }
    QCOMPARE(session.target->pdfFiles().size(), 1);
    const QString pdf = session.target->pdfFiles().front();
    // Compares number and order of the pages at once. Pages keep the numbers they have in the
    // whole list, so a range of 2 to 3 starts with "Page 2".
    QCOMPARE(headingNumbers(pdf), printed);
    // Each page whole: its footer, and the last list page its totals.
    const QStringList pages = pdfPages(pdf);
    for (int index = 0; index < pages.size(); ++index) {
        QVERIFY(holdsFooter(pages[index]));
        // The totals belong to page 3 of the list, so they must appear on each copy of that page
        // and nowhere else. The comparison above ensures that both lists have the same length.
        QCOMPARE(pages[index].contains(QStringLiteral("Number of Files Listed: 150")), printed[index] == 3);
    }
}

void PrintJobsTest::vanishedPrinterIsReported_data()
{
    QTest::addColumn<bool>("whilePrinting");
    QTest::addColumn<QString>("message");
    // %1 is filled with the queue's name when the message is compared. The two texts differ in
    // whether the job could not be started or broke off while it was printing.
    QTest::newRow("queue removed before the job") << false
                                                  << QStringLiteral("Couldn't start printing to Printer: %1: the printer is not installed, or the print system is not running.");
    QTest::newRow("queue removed while the job prints") << true
                                                        << QStringLiteral("Couldn't print to Printer: %1: the printer is not installed, or the print system is not running.");
}

// A CUPS queue of the test's own, which jobs cannot leave (its device answers nowhere), removed
// before or during a job.
void PrintJobsTest::vanishedPrinterIsReported()
{
    QFETCH(bool, whilePrinting);
    QFETCH(QString, message);
    // The process id keeps test runs that go on at the same time from sharing a queue.
    const QString queue = QStringLiteral("rummage-test-%1").arg(QCoreApplication::applicationPid());
    // The exit code is ignored, so this can be called again for a queue that is already gone.
    const auto removeQueue = [&] {
        QProcess remove;
        remove.start(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        remove.waitForFinished();
    };
    QProcess add;
    add.start(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("ipp://127.0.0.1:1/ipp/print")});
    // waitForFinished() is also false when lpadmin could not be started, so a system without it
    // skips the test instead of failing.
    if (!add.waitForFinished() || add.exitStatus() != QProcess::NormalExit || add.exitCode() != 0)
        QSKIP("no CUPS scheduler runs here, or it lets this user add no queue (lpadmin)");
    PrintSession session;
    session.target->printer().setPrinterName(queue);
    if (session.target->printsToPdf()) {
        // QSKIP leaves the function, so the queue has to be removed before it.
        removeQueue();
        QSKIP("Qt's print support does not see the CUPS queues here");
    }
    session.results = madeUpPaths(5000);
    session.open();
    session.choose(0);
    // Events first run once before the job begins, then between its lines.
    QTimer remove;
    remove.setInterval(0);
    int whileBusy = 0;
    connect(&remove, &QTimer::timeout, session.dialog, [&] {
        // Counted only while a job is printing, because && stops at the first false part. The
        // queue goes at the second such look, when the job has already begun, and the timer stops
        // so that it is removed once.
        if (session.dialog->isPrinting() && ++whileBusy == 2) {
            removeQueue();
            remove.stop();
        }
    });
    if (whilePrinting)
        remove.start();
    else
        removeQueue();
    session.print();
    // Comes before the checks, since a failed one leaves the function and would leave the queue
    // installed. It also covers a job that ended before the timer got to remove it.
    removeQueue();

    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QCOMPARE(session.boxes.texts().front(), message.arg(queue));
    QVERIFY(!session.dialog->isPrinting());
    QVERIFY(session.control<QPushButton>("btnOK")->isEnabled());
    QCOMPARE(session.control<QPushButton>("btnCancel")->text(), QStringLiteral("&Close"));
}

QTEST_MAIN(PrintJobsTest)
#include "tst_printjobs.moc"
