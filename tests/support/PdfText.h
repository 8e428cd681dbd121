#pragma once

#include <QString>
#include <QStringList>

// A PDF file read back with poppler's tools: its page count and its text, page by page, laid out
// as printed.
int pdfPageCount(const QString& fileName);
QStringList pdfPages(const QString& fileName);
// The names of the fonts the file uses, as pdffonts lists them.
QStringList pdfFontNames(const QString& fileName);
// The page size in points, "612 x 792" for US letter.
QString pdfPageSize(const QString& fileName);
