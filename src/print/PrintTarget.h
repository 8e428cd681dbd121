#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class FileReplacement;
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

    // Before each job: a PDF job is written into an unnamed file in the directory it goes to, so
    // that nothing named is left of a job that does not end. Throws PrintError.
    void prepareJob(const QString& jobName);
    // After each job: a whole PDF job gets a name that did not exist before, after the time and,
    // for a file's contents, after that file; one that is not whole (a full disk) is dropped and
    // PrintError thrown, as it is when the print system refused a printer's job.
    void finishJob();
    // A job that ended early leaves nothing behind.
    void abandonJob();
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
    void endJob(const QString& outputName);
    bool isPrinterInstalled() const;

    std::unique_ptr<QPrinter> printer_;
    QString pdfDirectory;
    QString chosenFile;
    QString suggestedFile;
    QStringList madeFiles;
    std::unique_ptr<FileReplacement> jobFile; // the job being written, unnamed
    QString jobWanted;                        // its name, unless that is taken by then
    QString jobOutput;                        // what the printer was told after the last job
};
