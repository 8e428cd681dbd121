#pragma once

#include <QFile>
#include <QString>

#include <string>

// Paths travel as the file system's bytes, which need not be valid UTF-8; only their display is
// lossy.
inline QString pathToText(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

inline std::string textToPath(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}
