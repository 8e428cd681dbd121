#pragma once

#include <QLabel>

struct DecodedText;
class QMainWindow;

// The viewer's status bar: the caret's line and column ("Ln 12, Col 5") beside the open file's
// encoding and line ends ("UTF-16 LE  CRLF", "UTF-8 BOM  LF"), read-only.
// A status bar and not the caption's end: the caption is the file name that Save writes and the
// save question quotes.
class EncodingStatus : public QLabel {
    Q_OBJECT

public:
    // Adds the status bar to the window.
    explicit EncodingStatus(QMainWindow& window);
    // Nothing open: an empty status.
    void showFormat(const DecodedText* format);
    void showCaret(int line, int column);
    static QString textFor(const DecodedText& format);

private:
    QLabel* caret = nullptr;
};
