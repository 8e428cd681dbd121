#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

// The application's one printer, at 300 dots per inch so that margins in device units mean
// what they always did (100 = a third of an inch). When no printer is installed, or when the
// user chose a PDF file in the setup dialog, every job becomes a PDF file of its own: no job ever
// overwrites another job's file.
class PrintTarget {
public:
    static constexpr int Resolution = 300;

    // The system's default printer, or PDF files in defaultPdfDirectory() when there is none.
    PrintTarget();
    // PDF files in the given directory, whatever printers there are.
    explicit PrintTarget(const QString& pdfDirectory);
    ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    QPrinter& printer() { return *printer_; }

    // The documents directory, or the home directory when there is no documents directory.
    static QString defaultPdfDirectory();

    // Before each job: a PDF job gets a new file that did not exist before, named after the time
    // and, for a file's contents, after that file.
    void prepareJob(const QString& jobName);
    // Around the setup dialog: it shows where PDF files go, and a PDF file the user chose there
    // becomes the pattern of the names.
    void prepareSetup();
    void takeSetup();

    bool printsToPdf() const;
    // Where the jobs go, as the print dialog tells the user.
    QString destinationText() const;
    // Every PDF file made so far, in the order of the jobs.
    const QStringList& pdfFiles() const { return madeFiles; }

private:
    QString freeName(const QString& wanted) const;

    std::unique_ptr<QPrinter> printer_;
    QString pdfDirectory;
    QString chosenFile;
    QString suggestedFile;
    QStringList madeFiles;
};
