/*
 * Reads facts out of a PDF by running poppler's command line tools and cutting up what they print.
 * A tool that fails raises nothing: run() hands back a "<... failed: ...>" text instead, which a
 * page comparison then shows. Where a number is wanted, such a text has no matching field and ends
 * as 0.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString infoField(const QString& fileName, const QString& field)
{
    const QString info = run(QStringLiteral("pdfinfo"), {fileName});
    // MultilineOption lets ^ and $ match at each line, so "Pages:" is found wherever it stands in
    // the output.
    const auto match = QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(field),
        QRegularExpression::MultilineOption)
                           .match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

} // namespace

int pdfPageCount(const QString& fileName)
{
    return infoField(fileName, QStringLiteral("Pages")).toInt();
}

QString pdfPageSize(const QString& fileName)
{
    // Keeps the first three words: "612 x 792 pts (letter)" gives "612 x 792".
    return infoField(fileName, QStringLiteral("Page size")).section(QLatin1Char(' '), 0, 2);
}

QStringList pdfPages(const QString& fileName)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. Only that one goes; a blank last page stays.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList pdfFontNames(const QString& fileName)
{
    QStringList names;
    const QStringList lines = run(QStringLiteral("pdffonts"), {fileName}).split(QLatin1Char('\n'));
    // The first two lines are the column titles and the dashes below them.
    for (const QString& line : lines.mid(2)) {
        if (!line.trimmed().isEmpty())
            names.append(line.section(QLatin1Char(' '), 0, 0));
    }
    return names;
}
