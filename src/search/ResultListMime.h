#pragma once

#include <QByteArray>

#include <string>
#include <vector>

class QMimeData;

// What a copy or a drag of listed files carries: the paths one a line as text, and the files as
// a URI list. Both keep a name's bytes as the file system has them, also when they are not
// UTF-8: the text holds them as they are, the URIs percent-encoded.
namespace ResultListMime {

// A file:// URI of an absolute path, every byte but the unreserved ones and "/" percent-encoded.
QByteArray fileUri(const std::string& path);
// The lines joined by line feeds, with none after the last.
QByteArray textOf(const std::vector<std::string>& lines);
// text/uri-list: one URI a line, each line ended by CR LF.
QByteArray uriListOf(const std::vector<std::string>& paths);
// Text and URI list of the paths; the caller owns it.
QMimeData* filesData(const std::vector<std::string>& paths);
// The names alone (after the last "/"), as text.
QMimeData* namesData(const std::vector<std::string>& paths);

} // namespace ResultListMime
