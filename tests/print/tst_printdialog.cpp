#include "engine/IniFile.h"
#include "print/PrintTarget.h"
#include "print/TfrmPrintDialog.h"
#include "support/PdfText.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// pdftotext lays the blanks between words out as it measures them: pages are compared with
// their runs of blanks made one.
const QString Footer = QStringLiteral("Rummage For Windows Version 3.0 Written by the Rummage developers");

bool holdsFooter(const QString& page)
{
    return page.simplified().contains(Footer);
}

// One dialog over a settings file and a PDF directory of its own, its boxes answered by a
// script, as the main window's Print command makes it.
struct PrintSession {
    QTemporaryDir directory;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<PrintTarget> target;
    std::vector<std::string> results;
    QPointer<TfrmPrintDialog> dialog;

    PrintSession()
    {
        QDir(directory.path()).mkdir(QStringLiteral("pdf"));
        target = std::make_unique<PrintTarget>(directory.filePath(QStringLiteral("pdf")));
    }
    ~PrintSession() { delete dialog.data(); }

    std::string settingsPath = directory.filePath(QStringLiteral("rummagew.INI")).toStdString();

    std::string iniPath() const { return settingsPath; }
    IniFile ini() const { return IniFile(iniPath()); }

    TfrmPrintDialog* open(std::vector<int> selected = {}, bool showHints = true)
    {
        PrintDialogSource source;
        source.IniFileName = iniPath();
        source.ShowHints = showHints;
        source.Search.IgnoreCase = false;
        source.Search.SearchType = "Whole word";
        source.Search.SearchText = "needle";
        source.Search.StartDirectory = directory.path().toStdString();
        source.Search.SearchSubdirs = true;
        source.Search.TotalDirs = "3";
        source.Search.TotalFiles = "40";
        source.Search.TotalFound = std::to_string(results.size());
        dialog = new TfrmPrintDialog(source, *target, boxes);
        dialog->LoadFileLists(results, std::move(selected));
        dialog->TakeMainFont(QFont(QStringLiteral("Arial")));
        dialog->show();
        return dialog;
    }
    // Closes and destroys the dialog, which writes its settings.
    void finish() { delete dialog.data(); }

    template <typename T> T* control(const char* name) const
    {
        T* found = dialog->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void choose(int item) const
    {
        control<QRadioButton>(QStringLiteral("RBtnInfoToPrintItem%1").arg(item).toLatin1().constData())->click();
    }
    void print() const { control<QPushButton>("btnOK")->click(); }
    QString writeFile(const QString& name, const QByteArray& content) const
    {
        writeTestFile(directory.path(), name, content);
        return directory.filePath(name);
    }
};

int checkedItem(const PrintSession& session)
{
    for (int index = 0; index < 3; ++index) {
        const auto name = QStringLiteral("RBtnInfoToPrintItem%1").arg(index).toLatin1();
        if (session.control<QRadioButton>(name.constData())->isChecked())
            return index;
    }
    return -1;
}

std::vector<std::string> names(int count)
{
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i)
        list.push_back(QStringLiteral("/data/files/name%1.txt").arg(i, 5, 10, QLatin1Char('0')).toStdString());
    return list;
}

} // namespace

class PrintDialogTest : public QObject {
    Q_OBJECT

private slots:
    void itemTextsFollowTheSelectionCount_data();
    void itemTextsFollowTheSelectionCount();
    void storedPrintInfoIsHeldToTheItems_data();
    void storedPrintInfoIsHeldToTheItems();
    void sevenKeysAreWrittenInOrderAndMarginsUnchanged();
    void unwritableSettingsFileIsReported();
    void listOfAllFilesPrintsHeadingNamesTotalsAndFooter();
    void listOfSelectedFilesWithoutHeadingsOrFooters();
    void contentsOfThreeFilesAreThreeJobs();
    void missingFirstFileIsReportedAndTheOthersPrinted();
    void cancelStopsThePrintAndCloseIsRefusedMeanwhile();
    void setupChangesTheNextPrint();
    void pdfJobsNeverOverwriteAFile();
    void contentsWithNothingSelectedPrintsNothing();
    void printerFailureIsReportedAndTheDialogStaysUsable();
    void hintsFollowTheMainWindow_data();
    void hintsFollowTheMainWindow();
    void marginsLeavingNoWidthAreReported();
    void mainFontIsTakenAndFootersKeepTheirGap();
};

void PrintDialogTest::itemTextsFollowTheSelectionCount_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QString>("contentsText");
    QTest::newRow("none") << 0 << "List of 0 Selected Files" << "Contents of 0 Selected Files";
    QTest::newRow("one") << 1 << "List of Selected File" << "Contents of Selected File";
    QTest::newRow("three") << 3 << "List of 3 Selected Files" << "Contents of 3 Selected Files";
}

void PrintDialogTest::itemTextsFollowTheSelectionCount()
{
    QFETCH(int, selected);
    QFETCH(QString, listText);
    QFETCH(QString, contentsText);
    PrintSession session;
    session.results = names(5);
    std::vector<int> rows;
    for (int row = 0; row < selected; ++row)
        rows.push_back(row);
    session.open(rows);
    QCOMPARE(session.control<QRadioButton>("RBtnInfoToPrintItem0")->text(), QStringLiteral("&List of All Files"));
    QCOMPARE(session.control<QRadioButton>("RBtnInfoToPrintItem1")->text(), listText);
    QCOMPARE(session.control<QRadioButton>("RBtnInfoToPrintItem2")->text(), contentsText);
    QCOMPARE(session.dialog->windowTitle(), QStringLiteral("Print"));
}

void PrintDialogTest::storedPrintInfoIsHeldToTheItems_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("marked");
    QTest::newRow("missing") << QString() << 0;
    QTest::newRow("list of selected") << "1" << 1;
    QTest::newRow("above the items") << "7" << 2;
    QTest::newRow("below the items") << "-5" << -1;
}

void PrintDialogTest::storedPrintInfoIsHeldToTheItems()
{
    QFETCH(QString, stored);
    QFETCH(int, marked);
    PrintSession session;
    if (!stored.isEmpty())
        session.ini().writeString("Print", "PrintInfo", stored.toStdString());
    session.open();
    QCOMPARE(checkedItem(session), marked);
    session.finish();
    QCOMPARE(session.ini().readInteger("Print", "PrintInfo", 99), marked);
}

void PrintDialogTest::sevenKeysAreWrittenInOrderAndMarginsUnchanged()
{
    PrintSession session;
    session.ini().writeString("Print", "LeftMargin", "150");
    session.ini().writeString("Print", "BottomMargin", "99999"); // beyond a 16-bit margin
    session.open();
    session.control<QCheckBox>("chkFooters")->setChecked(false);
    session.choose(2);
    session.finish();

    QFile file(QString::fromStdString(session.iniPath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
        QStringList({"[Print]", "LeftMargin=150", "BottomMargin=50", "TopMargin=100", "RightMargin=100",
            "PrintInfo=2", "Headings=1", "Footers=0"}));
}

void PrintDialogTest::unwritableSettingsFileIsReported()
{
    PrintSession session;
    // Inside a "directory" that is a regular file the settings cannot be written, also by root.
    const QString blocker = session.directory.filePath(QStringLiteral("not-a-directory"));
    QFile(blocker).open(QIODevice::WriteOnly);
    session.settingsPath = (blocker + QStringLiteral("/rummagew.INI")).toStdString();
    session.open();
    session.finish();
    QCOMPARE(session.boxes.texts(),
        QStringList{QStringLiteral("Unable to write to ") + QString::fromStdString(session.settingsPath)});
    QCOMPARE(session.boxes.shown.front().kind, MessageKind::Error);
}

void PrintDialogTest::listOfAllFilesPrintsHeadingNamesTotalsAndFooter()
{
    PrintSession session;
    session.results = names(150);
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

void PrintDialogTest::listOfSelectedFilesWithoutHeadingsOrFooters()
{
    PrintSession session;
    session.results = names(5);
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

void PrintDialogTest::contentsOfThreeFilesAreThreeJobs()
{
    PrintSession session;
    const QByteArray longLine(300, 'w');
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        session.results.push_back(session.writeFile(QString::fromLatin1(name), QByteArray(name) + "\n" + longLine + "\nend\n").toStdString());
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

void PrintDialogTest::missingFirstFileIsReportedAndTheOthersPrinted()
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

void PrintDialogTest::cancelStopsThePrintAndCloseIsRefusedMeanwhile()
{
    PrintSession session;
    session.results = names(20000);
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

void PrintDialogTest::setupChangesTheNextPrint()
{
    PrintSession session;
    session.results = names(3);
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

void PrintDialogTest::pdfJobsNeverOverwriteAFile()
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

void PrintDialogTest::contentsWithNothingSelectedPrintsNothing()
{
    PrintSession session;
    session.results = names(3);
    session.open();
    session.choose(2);
    session.print();
    QVERIFY(session.target->pdfFiles().isEmpty());
    QVERIFY(session.boxes.shown.empty());
}

void PrintDialogTest::printerFailureIsReportedAndTheDialogStaysUsable()
{
    PrintSession session;
    session.target = std::make_unique<PrintTarget>(session.directory.filePath(QStringLiteral("no/such/directory")));
    session.results = names(3);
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

void PrintDialogTest::hintsFollowTheMainWindow_data()
{
    QTest::addColumn<bool>("showHints");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void PrintDialogTest::hintsFollowTheMainWindow()
{
    QFETCH(bool, showHints);
    PrintSession session;
    session.open({}, showHints);
    QVERIFY(QTest::qWaitForWindowExposed(session.dialog));
    auto* print = session.control<QPushButton>("btnOK");
    QCOMPARE(print->toolTip(), QStringLiteral("Start printing according to current settings"));
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), print->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(print, &event);
    QCOMPARE(QToolTip::isVisible(), showHints);
    QToolTip::hideText();
}

void PrintDialogTest::marginsLeavingNoWidthAreReported()
{
    PrintSession session;
    session.ini().writeInteger("Print", "LeftMargin", 20000);
    session.results = names(3);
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

void PrintDialogTest::mainFontIsTakenAndFootersKeepTheirGap()
{
    PrintSession session;
    session.open();
    auto* headings = session.control<QCheckBox>("chkHeadings");
    auto* footers = session.control<QCheckBox>("chkFooters");
    const int gap = footers->x() - (headings->x() + headings->width());
    QFont large(QStringLiteral("Liberation Serif"));
    large.setPixelSize(22);
    session.dialog->TakeMainFont(large);
    QCOMPARE(session.dialog->font().family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(footers->font().pixelSize(), 22);
    QVERIFY(headings->width() >= headings->sizeHint().width());
    QCOMPARE(footers->x() - (headings->x() + headings->width()), gap);
}

QTEST_MAIN(PrintDialogTest)
#include "tst_printdialog.moc"
