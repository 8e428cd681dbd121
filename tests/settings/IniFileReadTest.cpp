/*
 * Pins down how settings are read from an INI file: which numbers and flags are accepted, how
 * sections and keys are matched, and what comes back when a value or the file itself is unusable.
 * A test stores exact bytes in a scratch directory, then reads one value through a fresh snapshot
 * from read(). The defaults passed in are chosen to differ from the stored values, so a result
 * tells whether the value was found or the default was used. The parameterized suites run one body
 * over a table of cases, and the single tests cover size, freshness and odd file types.
 */
#include "settings/IniFile.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

class IniFileRead : public ::testing::Test {
protected:
    void store(const std::string& text) const
    {
        // Binary mode keeps line ends and zero bytes as given. The temporary stream is closed at
        // the end of the statement, so the text is on file before any read, and an earlier file is
        // replaced.
        std::ofstream(fileName, std::ios::binary) << text;
    }

    // Members are initialized in the order they are declared, and each of the next two is built
    // from the one before it, so this order must stay.
    TemporaryDirectory scratch{"ini-read"};
    std::filesystem::path directory = scratch.path();
    std::string fileName = (directory / "rummagew.INI").string();
};

struct ValueCase {
    // Becomes part of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* stored;
    std::int32_t expected;
};

class IniFileInteger : public IniFileRead, public ::testing::WithParamInterface<ValueCase> {};

// A value counts only if the whole of it is a number that fits 32 bits. Blanks around it are
// ignored, but 12abc and 1.5 give the default, and so does 2147483648, which does not wrap around.
// Hexadecimal takes up to eight digits as a bit pattern, so 0xFFFFFFFF is -1, while nine digits
// are refused even when the value is only 1.
TEST_P(IniFileInteger, ReadsNumbersAndGivesTheDefaultForAnythingElse)
{
    store(std::string("[FileMask]\nIndex=") + GetParam().stored + "\n");
    EXPECT_EQ(IniFile(fileName).read().readInteger("FileMask", "Index", 77), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, IniFileInteger, ::testing::Values(
    ValueCase{"Decimal", "2", 2},
    ValueCase{"Negative", "-9", -9},
    ValueCase{"Plus", "+7", 7},
    ValueCase{"LeadingZeros", "0000000000000000042", 42},
    ValueCase{"Largest", "2147483647", 2147483647},
    ValueCase{"Smallest", "-2147483648", INT32_MIN},
    ValueCase{"BlanksAroundNumber", "  12\t ", 12},
    ValueCase{"HexLower", "0x2", 2},
    ValueCase{"HexUpper", "0X1f", 31},
    ValueCase{"HexAllOnesIsMinusOne", "0xFFFFFFFF", -1},
    ValueCase{"HexEightDigits", "0x0000001A", 26},
    ValueCase{"HexNineDigits", "0x000000001", 77},
    ValueCase{"HexWithoutDigits", "0x", 77},
    ValueCase{"HexGarbage", "0x1g", 77},
    ValueCase{"HexNegative", "-0x5", 77},
    ValueCase{"Letters", "abc", 77},
    ValueCase{"Empty", "", 77},
    ValueCase{"TrailingGarbage", "12abc", 77},
    ValueCase{"Fraction", "1.5", 77},
    ValueCase{"SignOnly", "-", 77},
    ValueCase{"TwoSigns", "+-5", 77},
    ValueCase{"BlankAfterSign", "- 5", 77},
    ValueCase{"Above32Bits", "4294967296", 77},
    ValueCase{"JustAboveLargest", "2147483648", 77},
    ValueCase{"JustBelowSmallest", "-2147483649", 77},
    ValueCase{"Huge", "99999999999999999999999", 77}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class IniFileBool : public IniFileRead, public ::testing::WithParamInterface<ValueCase> {};

// expected: 1 true, 0 false, -1 the default (checked with both defaults).
TEST_P(IniFileBool, ReadsNonZeroAsTrue)
{
    store(std::string("[Search]\nIgnoreCase=") + GetParam().stored + "\n");
    const IniFile ini(fileName);
    // One default alone could agree with a wrong answer. The low 32 bits of 4294967296 are all
    // zero, so cutting it off would read as false, and only the default true reveals that.
    for (const bool defaultValue : {true, false}) {
        const bool expected = GetParam().expected < 0 ? defaultValue : GetParam().expected == 1;
        EXPECT_EQ(ini.read().readBool("Search", "IgnoreCase", defaultValue), expected)
            << "default " << defaultValue;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, IniFileBool, ::testing::Values(
    ValueCase{"One", "1", 1},
    ValueCase{"Zero", "0", 0},
    ValueCase{"Five", "5", 1},
    ValueCase{"MinusOne", "-1", 1},
    ValueCase{"HexZero", "0x0", 0},
    ValueCase{"Letters", "abc", -1},
    ValueCase{"Empty", "", -1},
    ValueCase{"Above32Bits", "4294967296", -1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct LayoutCase {
    const char* name;
    const char* text;
    const char* expected;
};

class IniFileLayout : public IniFileRead, public ::testing::WithParamInterface<LayoutCase> {};

// Names match without regard to case, and blanks around them are dropped, but blanks at the end of
// a value are kept. The first section of a name is the only one searched: if it lacks the key, a
// later section of that name is not tried. A line such as [Print without its closing bracket does
// not end the current section.
TEST_P(IniFileLayout, FindsSearchText)
{
    store(GetParam().text);
    EXPECT_EQ(IniFile(fileName).read().readString("Search", "Text", "default"), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, IniFileLayout, ::testing::Values(
    LayoutCase{"Plain", "[Search]\nText=abc\n", "abc"},
    LayoutCase{"NamesIgnoreCase", "[sEARCH]\ntEXT=abc\n", "abc"},
    LayoutCase{"BlanksAroundEquals", "[Search]\n  Text \t= \tabc\n", "abc"},
    LayoutCase{"BlanksAroundSectionName", "  [ Search ]  \nText=abc\n", "abc"},
    LayoutCase{"TrailingBlanksOfValueKept", "[Search]\nText=abc  \n", "abc  "},
    LayoutCase{"ValueWithEquals", "[Search]\nText=a=b==c\n", "a=b==c"},
    LayoutCase{"EmptyValue", "[Search]\nText=\n", ""},
    LayoutCase{"Crlf", "[Search]\r\nOther=1\r\nText=abc\r\n", "abc"},
    LayoutCase{"NoFinalNewline", "[Search]\nText=abc", "abc"},
    LayoutCase{"CrlfNoFinalNewline", "[Search]\r\nText=abc", "abc"},
    LayoutCase{"LinesWithoutEquals", "[Search]\nText\nnonsense\n\nText=abc\n", "abc"},
    LayoutCase{"CommentsAndOtherSections",
               "; settings\n[Other]\nText=no\n\n[Search]\n# note\nText=abc\n[Next]\nText=no\n",
               "abc"},
    LayoutCase{"KeyBeforeAnySection", "Text=no\n[Search]\n", "default"},
    LayoutCase{"KeyInOtherSectionOnly", "[Search]\nOther=1\n[Print]\nText=no\n", "default"},
    LayoutCase{"SectionTwiceFirstCounts", "[Search]\nText=first\n[Search]\nText=second\n", "first"},
    LayoutCase{"KeyOnlyInSecondSectionIsNotRead", "[Search]\nOther=1\n[Search]\nText=second\n",
               "default"},
    LayoutCase{"KeyTwiceFirstCounts", "[Search]\nText=first\ntext=second\n", "first"},
    LayoutCase{"UnclosedSectionIsNoSection", "[Search]\n[Print\nText=abc\n", "abc"},
    LayoutCase{"KeyPrefixIsNoMatch", "[Search]\nTextual=no\nTex=no\n", "default"},
    LayoutCase{"EmptyFile", "", "default"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(IniFileRead, ReadStringCutsTo255CharactersButReadPathDoesNot)
{
    // Two-byte characters, so that a cut by bytes would show.
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "\xC3\xA9";
    store("[StartLocation]\nDirectory=" + longText + "\n");
    const IniFile ini(fileName);
    // 255 characters of two bytes each are 510 bytes. A cut at 255 bytes would fall in the middle
    // of a character.
    EXPECT_EQ(ini.read().readString("StartLocation", "Directory", ""), longText.substr(0, 510));
    EXPECT_EQ(ini.read().readPath("StartLocation", "Directory", ""), longText);
}

TEST_F(IniFileRead, EveryReadSeesTheFileAsItIsNow)
{
    // A single object serves both reads: the first finds no file and gives 100, the second finds
    // the file stored in between and gives 250.
    const IniFile ini(fileName);
    EXPECT_EQ(ini.read().readInteger("Print", "LeftMargin", 100), 100);
    store("[Print]\nLeftMargin=250\n");
    EXPECT_EQ(ini.read().readInteger("Print", "LeftMargin", 100), 250);
    EXPECT_EQ(ini.fileName(), fileName);
}

TEST_F(IniFileRead, BinaryFileGivesDefaults)
{
    std::string binary(4096, '\0');
    // Puts a varying byte at each seventh place and leaves zeros between: offset 7 gets 217,
    // offset 14 gets 434 % 256 = 178.
    for (std::size_t i = 0; i < binary.size(); i += 7)
        binary[i] = static_cast<char>(i * 31 % 256);
    store(binary);
    const IniFile ini(fileName);
    EXPECT_EQ(ini.read().readString("Search", "Text", "default"), "default");
    EXPECT_EQ(ini.read().readInteger("FileMask", "Index", 3), 3);
}

TEST_F(IniFileRead, LargeFileIsReadToItsEnd)
{
    std::string text = "[Search]\n";
    const std::string filler = "Filler=" + std::string(90, 'x') + "\n";
    while (text.size() < 10 * 1024 * 1024)
        text += filler;
    // After more than 10 MiB of short lines comes a single line of 1 MiB without an equals sign.
    // The wanted key stands behind both, so a limit on file size or line length would lose it.
    text += std::string(1024 * 1024, 'y') + "\nText=last\n";
    store(text);
    EXPECT_EQ(IniFile(fileName).read().readString("Search", "Text", "default"), "last");
}

TEST_F(IniFileRead, FileThatCannotBeReadGivesDefaults)
{
    const IniFile missing((directory / "missing.INI").string());
    EXPECT_EQ(missing.read().readInteger("Options", "HistoryListSize", 10), 10);

    // On Linux a directory can be opened for reading and fails only at the read itself, so this
    // takes another path than the missing file.
    const IniFile aDirectory(directory.string());
    EXPECT_EQ(aDirectory.read().readString("Options", "FontName", "Arial"), "Arial");

    // Opening a FIFO for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(fileName.c_str(), 0600), 0);
    // The FIFO takes the settings file's own name, which is free because this test stores nothing.
    // A read that waited for a writer would hang here instead of failing.
    EXPECT_TRUE(IniFile(fileName).read().readBool("Options", "ShowHints", true));
}

} // namespace
