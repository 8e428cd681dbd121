#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The file loader of the contents report: a text file read whole and split into lines. A line
// ends at "\n" or "\r\n"; tabs become blanks up to the next multiple of eight columns, as an
// editor shows them. A file that starts with a UTF-16 byte-order mark is read as UTF-16; else
// the text is UTF-8 when the whole file is valid UTF-8, else it is read as Latin-1, byte for
// byte. Lines are never cut.
class TextFileLines {
public:
    static constexpr std::size_t TabWidth = 8;

    // The start directory of the search that listed the files: a file is read only below it,
    // never through a link (see ListedPath).
    void SetStartDirectory(std::string directory) { startDirectory = std::move(directory); }
    void SetFileName(std::string name) { fileName = std::move(name); }
    // Afterwards IsOpen tells whether the file could be read as a regular file.
    void Open();
    bool IsOpen() const { return open; }
    void Close();

    std::size_t LineCount() const { return lineStarts.size(); }
    // Line i, counted from 1.
    std::string Line(std::size_t i) const;

private:
    std::string startDirectory;
    std::string fileName;
    std::string text;
    std::vector<std::size_t> lineStarts;
    bool isLatin1 = false;
    bool open = false;
};
