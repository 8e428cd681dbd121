/*
 * Turns lists of paths into clipboard and drag data, working on bytes throughout so that no name
 * passes through a lossy text conversion.
 */
#include "search/ResultListMime.h"

#include <QMimeData>

namespace ResultListMime {

QByteArray fileUri(const std::string& path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QByteArrayLiteral("file://") + bytes.toPercentEncoding("/");
}

QByteArray textOf(const std::vector<std::string>& lines)
{
    QByteArray text;
    for (const std::string& line : lines) {
        if (!text.isEmpty())
            text += '\n';
        text.append(line.data(), static_cast<qsizetype>(line.size()));
    }
    return text;
}

QByteArray uriListOf(const std::vector<std::string>& paths)
{
    QByteArray list;
    for (const std::string& path : paths)
        list += fileUri(path) + "\r\n";
    return list;
}

QMimeData* filesData(const std::vector<std::string>& paths)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), uriListOf(paths));
    data->setData(QStringLiteral("text/plain"), textOf(paths));
    return data;
}

QMimeData* namesData(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    names.reserve(paths.size());
    // For "/a/b.txt" the last slash is at 2, so the name starts at 3. Without a slash, npos + 1
    // wraps to 0 and the whole string is kept.
    for (const std::string& path : paths)
        names.push_back(path.substr(path.rfind('/') + 1));
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), textOf(names));
    return data;
}

} // namespace ResultListMime
