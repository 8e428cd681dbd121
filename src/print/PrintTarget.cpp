#include "print/PrintTarget.h"

#include "files/FileReplacement.h"
#include "print/CompletePdf.h"
#include "print/CupsJobError.h"
#include "report/PrintError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <system_error>

namespace {

constexpr std::string_view NotInstalled = "the printer is not installed, or the print system is not running";

void makePdfPrinter(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
}

// Qt's PDF engine keeps a failed write for good: every later job of the same engine would write
// nothing. A change of PDF version gives the printer a new engine, which takes over every setting
// made so far.
void renewPdfEngine(QPrinter& printer)
{
    const QPrinter::PdfVersion version = printer.pdfVersion();
    printer.setPdfVersion(version == QPrinter::PdfVersion_1_4 ? QPrinter::PdfVersion_1_6 : QPrinter::PdfVersion_1_4);
    printer.setPdfVersion(version);
}

} // namespace

PrintTarget::PrintTarget()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , pdfDirectory(defaultPdfDirectory())
{
    printer_->setResolution(Resolution);
    if (QPrinterInfo::availablePrinters().isEmpty())
        makePdfPrinter(*printer_);
}

PrintTarget::PrintTarget(const QString& directory)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , pdfDirectory(directory)
{
    makePdfPrinter(*printer_);
    printer_->setResolution(Resolution);
}

PrintTarget::~PrintTarget() = default;

QString PrintTarget::defaultPdfDirectory()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

bool PrintTarget::isPrinterInstalled() const
{
    // Looked up by name at each call, since the queue may have gone after the printer was chosen.
    return !QPrinterInfo::printerInfo(printer_->printerName()).isNull();
}

bool PrintTarget::printsToPdf() const
{
    return printer_->outputFormat() == QPrinter::PdfFormat;
}

QString PrintTarget::destinationText() const
{
    if (!printsToPdf())
        return QStringLiteral("Printer: ") + printer_->printerName();
    if (!chosenFile.isEmpty())
        return QStringLiteral("PDF files like ") + QDir::toNativeSeparators(chosenFile);
    return QStringLiteral("PDF files in ") + QDir::toNativeSeparators(pdfDirectory);
}

void PrintTarget::prepareSetup()
{
    if (!printsToPdf() || !chosenFile.isEmpty())
        return;
    // This name is only a proposal for the dialog. It is remembered so that takeSetup() can tell
    // it from a name the user typed.
    suggestedFile = QDir(pdfDirectory).filePath(QStringLiteral("Rummage print.pdf"));
    printer_->setOutputFileName(suggestedFile);
}

void PrintTarget::takeSetup()
{
    const QString chosen = printer_->outputFileName();
    // A name the printer already held is no choice. After a job for x.pdf was stored as "x
    // (2).pdf", the dialog shows the latter; taking it as the pattern would name a later job "x
    // (2) (2).pdf".
    const bool isOurs = chosen == suggestedFile || chosen == jobOutput;
    if (printsToPdf() && !chosen.isEmpty() && !isOurs)
        chosenFile = chosen;
}

void PrintTarget::prepareJob(const QString& jobName)
{
    abandonJob();
    if (!printsToPdf()) {
        // The queue may have been removed, or the scheduler stopped, since it was chosen.
        if (!isPrinterInstalled())
            throw PrintError("Couldn't start printing to " + destinationText().toStdString() + ": " + std::string(NotInstalled) + ".");
        return;
    }
    const QString printed = jobName.isEmpty() ? QString() : QStringLiteral(" ") + QFileInfo(jobName).fileName();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
    jobWanted = !chosenFile.isEmpty()
        ? chosenFile
        : QDir(pdfDirectory).filePath(QStringLiteral("Rummage print %1%2.pdf").arg(stamp, printed));
    // Where no unnamed file can be made, the stand-in temporaries are named after one name for
    // every job, so that the next job removes those of a job that was killed.
    const QString base = chosenFile.isEmpty() ? QDir(pdfDirectory).filePath(QStringLiteral("Rummage print.pdf")) : chosenFile;
    try {
        jobFile = std::make_unique<FileReplacement>(QFile::encodeName(base).toStdString(), 0666);
    } catch (const std::system_error& error) {
        throw PrintError("Couldn't start printing to " + destinationText().toStdString() + ": " + error.code().message() + ".");
    }
    renewPdfEngine(*printer_);
    const std::string& temporary = jobFile->namedTemporary();
    printer_->setOutputFileName(temporary.empty()
            ? QStringLiteral("/proc/self/fd/%1").arg(jobFile->descriptor())
            : QFileInfo(base).absoluteDir().filePath(QFile::decodeName(temporary.c_str())));
}

void PrintTarget::finishJob()
{
    if (!printsToPdf()) {
        // CUPS words a queue that is gone as an internal error, by the last system call's reason.
        if (const std::string error = cupsJobError(); !error.empty())
            throw PrintError("Couldn't print to " + destinationText().toStdString() + ": "
                + (isPrinterInstalled() ? error : std::string(NotInstalled)) + ".");
        return;
    }
    if (!jobFile)
        return;
    // Taken out of the member, the file is released however this method ends, and a later
    // abandonJob() finds nothing to do.
    const std::unique_ptr<FileReplacement> file = std::move(jobFile);
    const std::string shown = QDir::toNativeSeparators(jobWanted).toStdString();
    // The painter must have ended by now, because the end of the PDF that is checked here is
    // written last.
    if (!isCompletePdf(file->descriptor())) {
        endJob(jobWanted);
        throw PrintError("Couldn't write " + shown + " in full (is the disk full?), so nothing of it was kept.");
    }
    // The wanted name, or the same with " (2)", " (3)", ... before the extension: a link never
    // replaces a file, so no job overwrites another's, or any file at all.
    const QFileInfo info(jobWanted);
    // Only the last extension counts: "a.tar.gz" continues as "a.tar (2).gz". A name without one
    // gets the number at its end.
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString stem = info.suffix().isEmpty() ? jobWanted : jobWanted.chopped(suffix.size());
    try {
        for (int number = 1;; ++number) {
            const QString candidate
                = number == 1 ? jobWanted : QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(suffix);
            // False means that the name is taken, so the next number is tried; other failures
            // arrive as system_error and end the loop.
            if (file->commitAsNew(QFile::encodeName(QFileInfo(candidate).fileName()).toStdString())) {
                madeFiles.append(candidate);
                endJob(candidate);
                return;
            }
        }
    } catch (const std::system_error& error) {
        endJob(jobWanted);
        throw PrintError("Couldn't write " + shown + ": " + error.code().message() + ".");
    }
}

void PrintTarget::abandonJob()
{
    if (!jobFile)
        return;
    // Dropping the object without a commit is what discards the job.
    jobFile.reset();
    endJob(jobWanted);
}

// The printer names the job's file, as the setup dialog then shows it.
void PrintTarget::endJob(const QString& outputName)
{
    jobOutput = outputName;
    printer_->setOutputFileName(outputName);
}
