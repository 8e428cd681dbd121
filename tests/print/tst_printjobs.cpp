#include "support/PrintSession.h"
#include "support/PdfText.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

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
};

void PrintJobsTest::listOfAllFilesPrintsHeadingNamesTotalsAndFooter()
{
    PrintSession session;
    session.results = madeUpPaths(150);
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
    // The body in the fixed-pitch print face, heading and footer in its bold.
    QStringList fonts = pdfFontNames(pdf);
    fonts.sort();
    QCOMPARE(fonts, QStringList({"LiberationMono", "LiberationMono-Bold"}));
}

void PrintJobsTest::listOfSelectedFilesWithoutHeadingsOrFooters()
{
    PrintSession session;
    session.results = madeUpPaths(5);
    session.open({4, 1});
    session.choose(1);
    session.control<QCheckBox>("chkHeadings")->setChecked(false);
    session.control<QCheckBox>("chkFooters")->setChecked(false);
    session.print();

    const QString text = pdfPages(session.target->pdfFiles().value(0)).join(QLatin1Char('\f'));
    QVERIFY(!text.contains(QStringLiteral("Page 1")));
    QVERIFY(!holdsFooter(text));
    const qsizetype one = text.indexOf(QStringLiteral("name00001"));
    const qsizetype four = text.indexOf(QStringLiteral("name00004"));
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
            if (QRegularExpression(QStringLiteral("^\\s*w+\\s*$")).match(line).hasMatch()) {
                wrapped += line.trimmed().size();
                ++pieces;
            }
        }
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
    session.open({0, 1, 2});
    QCOMPARE(checkedItem(session), -1);
    session.print();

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
    QVERIFY(home.rename(swapped, QStringLiteral("moved")));
    QVERIFY(QFile::link(outside.filePath(linkTarget), session.directory.filePath(swapped)));
    session.results = {listed.toStdString()};
    session.open({0});
    session.choose(2);
    session.print();

    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("Couldn't open file: ") + listed});
    for (const QString& pdf : session.target->pdfFiles())
        QVERIFY(!pdfPages(pdf).join(QString()).contains(QStringLiteral("outside text")));
}

void PrintJobsTest::cancelStopsThePrintAndCloseIsRefusedMeanwhile()
{
    PrintSession session;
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
    QTimer::singleShot(0, session.dialog, [&] {
        captionWhilePrinting = cancel->text();
        okEnabledWhilePrinting = session.control<QPushButton>("btnOK")->isEnabled();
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
    QVERIFY(holdsFooter(pdfPages(session.target->pdfFiles().front()).back()));
    // Idle again, and able to print again.
    QCOMPARE(cancel->text(), QStringLiteral("&Close"));
    QVERIFY(cancel->isEnabled());
    QVERIFY(session.control<QPushButton>("btnOK")->isEnabled());
    QVERIFY(session.control<QPushButton>("btnOK")->isDefault());
    QVERIFY(!session.dialog->isPrinting());
    cancel->click();
    QVERIFY(!session.dialog || !session.dialog->isVisible());
}

void PrintJobsTest::setupChangesTheNextPrint()
{
    PrintSession session;
    session.results = madeUpPaths(3);
    session.open();
    QPrinter* seen = nullptr;
    QString shownFile;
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
    QCOMPARE(seen, &session.target->printer());
    QCOMPARE(session.target->pdfFiles().size(), 2);
    // A setup that chose no file of its own leaves the jobs' names as they were.
    for (const QString& made : session.target->pdfFiles())
        QVERIFY2(made.startsWith(session.directory.filePath(QStringLiteral("pdf/Rummage print 2"))), qPrintable(made));
    const QStringList portrait = pdfPageSize(session.target->pdfFiles()[0]).split(QStringLiteral(" x "));
    const QStringList landscape = pdfPageSize(session.target->pdfFiles()[1]).split(QStringLiteral(" x "));
    QVERIFY(portrait.value(0).toDouble() < portrait.value(1).toDouble());
    QCOMPARE(landscape, QStringList({portrait.value(1), portrait.value(0)}));
}

void PrintJobsTest::pdfJobsNeverOverwriteAFile()
{
    PrintSession session;
    const QString chosen = session.directory.filePath(QStringLiteral("mine.pdf"));
    writeTestFile(session.directory.path(), QStringLiteral("mine.pdf"), "not a job");
    session.results = {session.writeFile(QStringLiteral("a.txt"), "a\n").toStdString(),
        session.writeFile(QStringLiteral("b.txt"), "b\n").toStdString()};
    session.open({0, 1});
    session.dialog->PrinterSetupDialog1 = [&](QPrinter& printer, QWidget*) { printer.setOutputFileName(chosen); };
    session.choose(2);
    session.print();
    session.control<QPushButton>("btnSetup")->click();
    session.print();
    session.choose(0);
    session.print();

    const QString pdfs = session.directory.filePath(QStringLiteral("pdf/"));
    const QStringList made = session.target->pdfFiles();
    QCOMPARE(made.size(), 5);
    QVERIFY2(made[0].startsWith(pdfs + QStringLiteral("Rummage print ")) && made[0].endsWith(QStringLiteral(" a.txt.pdf")),
        qPrintable(made[0]));
    QVERIFY2(made[1].endsWith(QStringLiteral(" b.txt.pdf")), qPrintable(made[1]));
    const QString mine = session.directory.filePath(QStringLiteral("mine (%1).pdf"));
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
    session.choose(2);
    session.print();
    QVERIFY(session.target->pdfFiles().isEmpty());
    QVERIFY(session.boxes.shown.empty());
}

void PrintJobsTest::printerFailureIsReportedAndTheDialogStaysUsable()
{
    PrintSession session;
    session.target = std::make_unique<PrintTarget>(session.directory.filePath(QStringLiteral("no/such/directory")));
    session.results = madeUpPaths(3);
    session.open();
    session.print();

    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QVERIFY2(session.boxes.texts().front().startsWith(QStringLiteral("Couldn't start printing to PDF files in")),
        qPrintable(session.boxes.texts().front()));
    QVERIFY(!session.dialog->isPrinting());
    QVERIFY(session.control<QPushButton>("btnOK")->isEnabled());
    QCOMPARE(session.control<QPushButton>("btnCancel")->text(), QStringLiteral("&Close"));
    session.control<QPushButton>("btnCancel")->click();
    QVERIFY(!session.dialog || !session.dialog->isVisible());
}

void PrintJobsTest::marginsLeavingNoWidthAreReported()
{
    PrintSession session;
    session.ini().writeInteger("Print", "LeftMargin", 20000);
    session.results = madeUpPaths(3);
    session.open();
    session.print();

    QCOMPARE(session.boxes.shown.size(), std::size_t(1));
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
    QVERIFY2(session.boxes.texts().front().startsWith(QStringLiteral("The print margins leave no room on the page")),
        qPrintable(session.boxes.texts().front()));
    QVERIFY(session.target->pdfFiles().isEmpty());
    QVERIFY(session.control<QPushButton>("btnOK")->isEnabled());
    QVERIFY(!session.dialog->isPrinting());
}

QTEST_MAIN(PrintJobsTest)
#include "tst_printjobs.moc"
