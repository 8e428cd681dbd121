#include "print/PrintTarget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {

void makePdfPrinter(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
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
    suggestedFile = QDir(pdfDirectory).filePath(QStringLiteral("Rummage print.pdf"));
    printer_->setOutputFileName(suggestedFile);
}

void PrintTarget::takeSetup()
{
    const QString chosen = printer_->outputFileName();
    const bool isOurs = chosen == suggestedFile || (!madeFiles.isEmpty() && chosen == madeFiles.back());
    if (printsToPdf() && !chosen.isEmpty() && !isOurs)
        chosenFile = chosen;
}

void PrintTarget::prepareJob(const QString& jobName)
{
    if (!printsToPdf())
        return;
    const QString printed = jobName.isEmpty() ? QString() : QStringLiteral(" ") + QFileInfo(jobName).fileName();
    const QString wanted = !chosenFile.isEmpty()
        ? chosenFile
        : QDir(pdfDirectory).filePath(QStringLiteral("Rummage print ")
              + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")) + printed
              + QStringLiteral(".pdf"));
    const QString name = freeName(wanted);
    printer_->setOutputFileName(name);
    madeFiles.append(name);
}

// The wanted name, or the same with " (2)", " (3)", ... before the extension. The file is made
// at once, and only when it did not exist, so two jobs cannot pick the same name.
QString PrintTarget::freeName(const QString& wanted) const
{
    const QFileInfo info(wanted);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString stem = info.suffix().isEmpty() ? wanted : wanted.chopped(suffix.size());
    for (int number = 1;; ++number) {
        const QString candidate
            = number == 1 ? wanted : QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(suffix);
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        if (file.exists())
            continue;
        // Not creatable at all (no such directory): the job itself will report it.
        return candidate;
    }
}
