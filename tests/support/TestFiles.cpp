/*
 * Writes, creates and reads files below a test's root directory, and ends the test program when a
 * file cannot be opened for writing.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void writeTestFile(const QString& root, const QString& relativePath, const QByteArray& content)
{
    const QString path = root + QLatin1Char('/') + relativePath;
    // Opening a file does not create its directories, so "a/b.txt" needs "a" made first; an
    // existing directory is fine.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write test file %s", qPrintable(path));
    file.write(content);
}

void makeTestDirectory(const QString& root, const QString& relativePath)
{
    QDir().mkpath(root + QLatin1Char('/') + relativePath);
}

QByteArray readTestFile(const QString& root, const QString& relativePath)
{
    QFile file(root + QLatin1Char('/') + relativePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
