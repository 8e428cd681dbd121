/*
 * Holds the byte-level UTF-8 checks against Qt's own decoder, and the line end detection against
 * known answers. Hand-picked rows cover the edges of the encoding, and a random run looks for
 * disagreements nobody thought of. Both feed verifyChecksAgree(), which computes the expected
 * answer from the decoder, so the rows carry no expected value.
 */
#include "text/TextFileCodec.h"

#include "base/Utf8.h"

#include <QStringDecoder>
#include <QtTest>

#include <optional>
#include <random>

// The check that decides between UTF-8 and Latin-1 reads the bytes without decoding them; it
// must agree with the decoder that reads the text afterwards, and with the search's check.
class TextFileCodecTest : public QObject {
    Q_OBJECT

private slots:
    void utf8CheckAgreesWithTheDecoder_data();
    void utf8CheckAgreesWithTheDecoder();
    void randomBytesAgreeWithTheDecoder();
    void lineEndsAreReadFromTheBytes_data();
    void lineEndsAreReadFromTheBytes();

private:
    static std::optional<QString> decoded(const QByteArray& bytes)
    {
        // Stateless makes a sequence cut off at the end an error, where a stateful decoder would
        // wait for more bytes. ConvertInitialBom keeps a leading byte order mark in the text.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = decoder.decode(bytes);
        return decoder.hasError() ? std::nullopt : std::optional(text);
    }
    // Valid for the viewer: valid UTF-8 that holds no character a text document takes as a break.
    static bool decoderKeeps(const QByteArray& bytes)
    {
        const std::optional<QString> text = decoded(bytes);
        return text && !text->contains(QChar(0x2029)) && !text->contains(QChar(0xFDD0)) && !text->contains(QChar(0xFDD1));
    }
    // A failing QVERIFY2 returns from this function only, so a caller that loops has to ask
    // whether the test failed. The message is the input in hex.
    static void verifyChecksAgree(const QByteArray& bytes)
    {
        QVERIFY2(TextFileCodec::isKeptUtf8(bytes) == decoderKeeps(bytes), bytes.toHex(' ').constData());
        QVERIFY2(isValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))) == decoded(bytes).has_value(),
            bytes.toHex(' ').constData());
    }
};

void TextFileCodecTest::utf8CheckAgreesWithTheDecoder_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII, longer than a word") << QByteArray("plain ASCII text\n");
    QTest::newRow("two, three and four bytes") << QByteArray("\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    QTest::newRow("non-character U+FFFE") << QByteArray("\xEF\xBF\xBE");
    QTest::newRow("non-character U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF");
    // One past the end: these bytes would decode to 0x110000, while the row above is the last
    // valid code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
    // Two bytes for 0x2F, which fits in one; UTF-8 allows only the shortest form.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF");
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\xAF");
    // Eight ASCII bytes fill a 64-bit word, so the bad pair comes after a stretch that a check
    // could skip in one step.
    QTest::newRow("overlong after eight ASCII bytes") << QByteArray("abcdefgh\xC1\xBF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("low surrogate after a word") << QByteArray("abcdefgh\xED\xBF\xBF");
    // Decodes to U+D7FF and is valid; the surrogate row's ED A0 80 would be U+D800, the very next
    // value.
    QTest::newRow("last before the surrogates") << QByteArray("\xED\x9F\xBF");
    QTest::newRow("lead beyond U+10FFFF") << QByteArray("\xF5\x80\x80\x80");
    QTest::newRow("four bytes cut off at the end") << QByteArray("abcdefghijklmnop\xF0\x9F\x98");
    QTest::newRow("lone continuation byte") << QByteArray("abcdefgh\x80");
    QTest::newRow("cut off after eight ASCII bytes") << QByteArray("abcdefgh\xE2\x82");
    QTest::newRow("five-byte lead") << QByteArray("\xF8\x88\x80\x80\x80");
    // Here the two checks must differ: the bytes are valid UTF-8, but the viewer's check refuses
    // U+2029. U+2028 in the next row passes both.
    QTest::newRow("paragraph separator") << QByteArray("a\xE2\x80\xA9");
    QTest::newRow("line separator") << QByteArray("a\xE2\x80\xA8");
    QTest::newRow("U+FDD0") << QByteArray("\xEF\xB7\x90");
    QTest::newRow("U+FDD1") << QByteArray("\xEF\xB7\x91");
    QTest::newRow("U+FDD2") << QByteArray("\xEF\xB7\x92");
    // The length is given because the constructor would otherwise stop at the zero byte.
    QTest::newRow("zero bytes") << QByteArray("a\0b", 3);
}

void TextFileCodecTest::utf8CheckAgreesWithTheDecoder()
{
    QFETCH(QByteArray, bytes);
    verifyChecksAgree(bytes);
}

void TextFileCodecTest::randomBytesAgreeWithTheDecoder()
{
    // Mostly ASCII with some bytes from the ranges where UTF-8 goes wrong.
    std::mt19937 random(7);
    // Many of these sit on both sides of a limit: after ED, 9F is allowed and A0 is not; after F4,
    // 8F is allowed and 90 is not. The generator's seed is fixed, so a failure comes back on the
    // next run.
    const unsigned char special[] = {0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xA8, 0xA9, 0xB7, 0xBF, 0xC0, 0xC2,
        0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        // Lengths run from 0 to 23, so empty input is covered too.
        const int length = int(random() % 24);
        // About one byte in three is special, which leaves ASCII runs of varying length between
        // them.
        for (int i = 0; i < length; ++i)
            bytes.append(random() % 3 == 0 ? char(special[random() % sizeof special]) : char('a' + random() % 26));
        verifyChecksAgree(bytes);
        // Stops at the first disagreement instead of reporting thousands.
        if (QTest::currentTestFailed())
            return;
    }
}

void TextFileCodecTest::lineEndsAreReadFromTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("usualLineEnd");
    QTest::addColumn<bool>("mixed");
    // Text without a line end counts as LF and not as mixed.
    QTest::newRow("none") << QByteArray("one line") << int(LineEnd::Lf) << false;
    QTest::newRow("LF") << QByteArray("a\nb\n") << int(LineEnd::Lf) << false;
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << int(LineEnd::CrLf) << false;
    QTest::newRow("CR") << QByteArray("a\rb\r") << int(LineEnd::Cr) << false;
    // One CR and one CRLF: the pair counts as a single line end, and the kind that came first is
    // expected as the usual one.
    QTest::newRow("CR LF at the end after CRs") << QByteArray("a\rb\r\n") << int(LineEnd::Cr) << true;
    QTest::newRow("LF first, CR later") << QByteArray("a\nb\rc") << int(LineEnd::Lf) << true;
    // The length is explicit because of the zero bytes. After the byte order mark comes the lone
    // unit D800, which must not hide the CRLF behind it.
    QTest::newRow("UTF-16LE CRLF after a lone surrogate")
        << QByteArray("\xFF\xFE\x00\xD8\r\0\n\0", 8) << int(LineEnd::CrLf) << false;
    // The unit 0A00 puts a 0A byte right behind the 0D of the CR. Read byte by byte that looks
    // like CRLF; read in units of two bytes there are just two CRs.
    QTest::newRow("UTF-16BE CR, then a unit that holds a LF byte")
        << QByteArray("\xFE\xFF\0\r\x0A\x00\0\r", 8) << int(LineEnd::Cr) << false;
}

void TextFileCodecTest::lineEndsAreReadFromTheBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, usualLineEnd);
    QFETCH(bool, mixed);
    const DecodedText format = TextFileCodec::examine(bytes);
    QCOMPARE(int(format.usualLineEnd), usualLineEnd);
    QCOMPARE(format.mixedLineEnds, mixed);
}

QTEST_MAIN(TextFileCodecTest)
#include "tst_textfilecodec.moc"
