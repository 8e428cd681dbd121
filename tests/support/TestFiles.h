#pragma once

#include <QByteArray>
#include <QString>

// Writes a file (and its directories) below a root; the root is usually a QTemporaryDir.
void writeTestFile(const QString& root, const QString& relativePath, const QByteArray& content = {});
void makeTestDirectory(const QString& root, const QString& relativePath);
// The file's bytes, or "<missing>" when it cannot be read.
QByteArray readTestFile(const QString& root, const QString& relativePath);
