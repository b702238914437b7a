/*
 * Checks the INI reader from the splitting of lines up to files on disk. The tables of lookups run
 * through expectLookups, which parses anew for each case, so no case depends on another. The tests
 * of unreadable files compare the diagnostic text as well, because such a file gives the same
 * empty result as a file without sections. Further tests cut results to small buffers, feed random
 * bytes and turn text into numbers.
 */
#include "plugin/settings/ini_file.h"

#include "plugin/dataset/regular_file.h"
#include "tests/support/fifo_feeder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {
namespace {

using testing::TempFolder;

using Names = std::vector<std::string>;

// One file text with one lookup in it. A missing section, a missing key and an empty value all
// read as an empty text, so the expected value cannot tell them apart.
struct Lookup {
    const char* what;
    // A view can carry a length, which the NUL case needs: built from the literal alone it would
    // end at the first NUL.
    std::string_view text; // the file
    const char* section;
    const char* key;
    const char* expected;
};

template <size_t N> void expectLookups(const Lookup (&cases)[N]) {
    for (const Lookup& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IniFile::parse(c.text).value(c.section, c.key), c.expected);
    }
}

// Blanks around a value go before its quotes, so those inside the quotes survive, and quotes go
// only as a matching pair. The first key wins even across a repeated section: with k=1 in [s] and
// k=2, j=3 in a later [S], k reads 1 and j reads 3.
TEST(IniFile, ValuesFollowThePrivateProfileRules) {
    const Lookup cases[] = {
        {"plain value", "[s]\nk=v\n", "s", "k", "v"},
        {"section name case", "[Sammlung]\nk=v\n", "SAMMLUNG", "k", "v"},
        {"key name case", "[s]\nPath=v\n", "s", "pATH", "v"},
        {"accented letters fold too", "[\xC4RGER]\nk=v\n", "\xE4rger", "k", "v"},
        {"missing key", "[s]\nk=v\n", "s", "other", ""},
        {"missing section", "[s]\nk=v\n", "t", "k", ""},
        {"key of another section", "[s]\nk=v\n[t]\nj=w\n", "t", "k", ""},
        {"blanks around the equals sign", "[s]\n  k \t=  v w \t\n", "s", "k", "v w"},
        {"blanks inside the brackets", "[ s ]\nk=v\n", "s", "k", "v"},
        {"text after the closing bracket", "[s] old name\nk=v\n", "s", "k", "v"},
        {"empty value", "[s]\nk=\n", "s", "k", ""},
        {"equals sign in the value", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"double quotes dropped", "[s]\nk=\"  v  \"\n", "s", "k", "  v  "},
        {"single quotes dropped", "[s]\nk='v'\n", "s", "k", "v"},
        {"unmatched quote kept", "[s]\nk=\"v\n", "s", "k", "\"v"},
        {"mixed quotes kept", "[s]\nk=\"v'\n", "s", "k", "\"v'"},
        {"lone quote kept", "[s]\nk=\"\n", "s", "k", "\""},
        {"first duplicate key wins", "[s]\nk=first\nK=second\n", "s", "k", "first"},
        {"repeated section continues the first", "[s]\nk=1\n[t]\n[S]\nk=2\nj=3\n", "s", "j", "3"},
        {"and its first key still wins", "[s]\nk=1\n[t]\n[S]\nk=2\n", "s", "k", "1"},
        {"semicolon comment", "[s]\n;k=v\n", "s", ";k", ""},
        {"hash comment", "[s]\n  # k=v\n", "s", "# k", ""},
        {"comment line between keys", "[s]\n; note\nk=w\n", "s", "k", "w"},
        {"semicolon inside a value is kept", "[s]\nk=v ; note\n", "s", "k", "v ; note"},
        {"CR LF line ends", "[s]\r\nk=v\r\nj=w\r\n", "s", "k", "v"},
        {"last line without line end", "[s]\nk=v", "s", "k", "v"},
        {"8-bit bytes pass through", "[s]\nk=Gr\xFC\xDF \x80 \x85\x93\n", "s", "k",
         "Gr\xFC\xDF \x80 \x85\x93"},
        {"no-break space is not a blank", "[s]\nk=\xA0v\xA0\n", "s", "k", "\xA0v\xA0"},
        {"line without equals sign ignored", "[s]\njunk\nk=v\n", "s", "junk", ""},
        {"empty key ignored", "[s]\n=v\n", "s", "", ""},
        {"keys before any section ignored", "k=v\n[s]\n", "s", "k", ""},
        {"unclosed section header ignored", "[s]\n[t\nk=v\n", "s", "k", "v"},
        {"NUL ends its line", std::string_view("[s]\nk=ab\0cd\nj=w\n", 17), "s", "k", "ab"},
        {"UTF-8 byte order mark skipped", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
    };
    expectLookups(cases);
}

// Lookups in files whose lines end the three ways Windows ends a line, each answered as the
// Windows profile functions answer it.
TEST(IniFile, LinesEndAtCarriageReturnLineFeedOrBoth) {
    const Lookup cases[] = {
        {"CR only", "[s]\rk=v\r", "s", "k", "v"},
        {"CR only, no last line end", "[s]\rk=v", "s", "k", "v"},
        {"CR only, second key", "[s]\rk=v\rj=w\r", "s", "j", "w"},
        {"CR only, second section", "[s]\rk=v\r[t]\rk=w\r", "t", "k", "w"},
        {"CR only, first section keeps its own", "[s]\rk=v\r[t]\rk=w\r", "s", "k", "v"},
        {"CR only, blanks around", "[s]\r  k = v  \r", "s", "k", "v"},
        {"CR only, quotes dropped", "[s]\rk=\" v \"\r", "s", "k", " v "},
        {"CR only, comment", "[s]\r;k=v\rk=w\r", "s", "k", "w"},
        {"CR only, key before any section", "k=v\r[s]\r", "s", "k", ""},
        {"CR ends a value", "[s]\rk=a\rb=c\r", "s", "k", "a"},
        {"LF only", "[s]\nk=v\n", "s", "k", "v"},
        {"CR LF", "[s]\r\nk=v\r\n", "s", "k", "v"},
        {"CR LF is one line end, not two", "[s]\r\nk=v\r\nj=w", "s", "j", "w"},
        {"LF CR is two line ends", "[s]\n\rk=v\n\r", "s", "k", "v"},
        {"CR CR LF: an empty line between", "[s]\r\r\nk=v\r\r\n", "s", "k", "v"},
        {"mixed in one file", "[s]\rk=a\nj=b\r\ni=c", "s", "i", "c"},
        {"mixed, the CR line", "[s]\rk=a\nj=b\r\ni=c", "s", "k", "a"},
        {"mixed, the LF line", "[s]\rk=a\nj=b\r\ni=c", "s", "j", "b"},
        {"blank lines of CRs", "\r\r[s]\r\r\rk=v\r\r", "s", "k", "v"},
        {"first duplicate wins across CR lines", "[s]\rk=1\rK=2\r", "s", "k", "1"},
    };
    expectLookups(cases);
    EXPECT_EQ(IniFile::parse("[a]\r[b]\rk=v\r[c]").sectionNames(), (Names{"a", "b", "c"}));
    EXPECT_EQ(IniFile::parse("[a]\r\n[b]\n[c]\r").sectionNames(), (Names{"a", "b", "c"}));
}

// The pieces put together give the text again. In the text of line ends alone, the CR right before
// LF joins it while the CR before that stands alone, and a final line end opens no further empty
// line.
TEST(IniLines, KeepEachLineEndWithItsLine) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(iniLines(""), Lines{});
    EXPECT_EQ(iniLines("a"), Lines{"a"});
    EXPECT_EQ(iniLines("a\rb\nc\r\nd"), (Lines{"a\r", "b\n", "c\r\n", "d"}));
    EXPECT_EQ(iniLines("\n\r\r\n\r"), (Lines{"\n", "\r", "\r\n", "\r"}));
    EXPECT_EQ(withoutLineEnd("c\r\n"), "c");
    EXPECT_EQ(withoutLineEnd("d"), "d");
}

// A name that repeats in other case is dropped and the first spelling stays, so [b] and [A] add
// nothing to B and a. An empty name is left out.
TEST(IniFile, SectionNamesComeInFileOrderOnce) {
    const IniFile file = IniFile::parse("[B]\n[a]\n[]\n[c]\n[b]\n[A]\n");
    EXPECT_EQ(file.sectionNames(), (Names{"B", "a", "c"}));
    EXPECT_TRUE(IniFile().sectionNames().empty());
    EXPECT_TRUE(IniFile::parse("k=v\n; [x]\n").sectionNames().empty());
}

TEST(IniFile, SectionNamesFitIntoTheirBuffer) {
    const std::string name(1000, 'x');
    std::string text;
    for (char last : {'1', '2', '3', '4', '5'}) {
        text += "[" + name + last + "]\n";
    }
    // Each name takes 1002 bytes; four of them need 4008 of the 4095 usable bytes.
    const Names names = IniFile::parse(text).sectionNames();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[3], name + '4');
    // Of the 87 bytes left one goes to the NUL, so 86 letters fit and the closing digit is lost.
    EXPECT_EQ(names[4], std::string(86, 'x')) << "cut to the room that was left";

    struct Case {
        std::size_t bufferSize;
        Names expected;
    };
    const IniFile small = IniFile::parse("[abc]\n[de]\n");
    // abc takes 4 bytes with its NUL and de takes 3, and one more ends the list, so 8 bytes hold
    // both. At 7 the second name has room for d and its NUL; at 6 only the NUL would fit, so no
    // second name is given. Size 0 must give an empty list and not wrap around when 1 is
    // subtracted.
    const Case cases[] = {{8, {"abc", "de"}}, {7, {"abc", "d"}}, {6, {"abc"}}, {5, {"abc"}},
                          {4, {"ab"}},        {1, {}},           {0, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(small.sectionNames(c.bufferSize), c.expected) << c.bufferSize;
    }
    EXPECT_EQ(small.value("ab", "k"), "") << "a cut name finds no keys";
}

// One byte of the size is kept for the NUL, so size 20 gives 19 letters. Cutting the quoted abc to
// two characters before taking off the quotes would leave a quote and an a.
TEST(IniFile, ValuesAreCutToTheirBuffer) {
    const std::string longValue(5000, 'v');
    const IniFile file = IniFile::parse("[s]\nk=" + longValue + "\nj=\"abc\"\n");
    EXPECT_EQ(file.value("s", "k"), std::string(4095, 'v'));
    EXPECT_EQ(file.value("s", "k", 20), std::string(19, 'v'));
    EXPECT_EQ(file.value("s", "j", 3), "ab") << "quotes go before the cut";
    EXPECT_EQ(file.value("s", "j", 0), "");
}

TEST(IniFile, BadFilesReadAsEmptyWithoutWaitingAndSayWhy) {
    TempFolder folder;
    const std::string good = folder.write("good.ini", "[s]\nk=v\n");
    EXPECT_EQ(IniFile::load(good).value("s", "k"), "v");

    // A reader that waited on the FIFO would be fed a section.
    const testing::FifoFeeder fifo(folder.file("fifo.ini"), "[s]\nk=v\n");
    const std::string huge = folder.write("huge.ini", "[s]\nk=v\n");
    // Growing the file fills it with zero bytes and puts it one byte over the limit, while its
    // start would still parse as a section.
    std::filesystem::resize_file(huge, kTextFileLimit + 1);
    struct Case {
        std::string path;
        std::string diagnostic;
    };
    // A missing file and an empty path are silent; the others report the path and the reason.
    const Case cases[] = {
        {folder.file("missing.ini"), ""},
        {"", ""},
        {folder.makeFolder("folder.ini"),
         folder.file("folder.ini") + " is a folder, not a regular file; read as empty\n"},
        {"/dev/null", "/dev/null is a device, not a regular file; read as empty\n"},
        {fifo.path(), fifo.path() + " is a FIFO, not a regular file; read as empty\n"},
        {huge, huge + " is larger than 67108864 bytes; read as empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::ostringstream diagnostics;
        EXPECT_TRUE(IniFile::load(c.path, diagnostics).sectionNames().empty());
        EXPECT_EQ(diagnostics.str(), c.diagnostic);
    }
    // Opening a FIFO to read normally waits for a writer; the count shows that no load above took
    // data from it.
    EXPECT_EQ(fifo.readersFed(), 0);
    if (::geteuid() != 0) { // root reads every file
        const std::string locked = folder.write("locked.ini", "[s]\nk=v\n");
        ::chmod(locked.c_str(), 0);
        std::ostringstream diagnostics;
        EXPECT_TRUE(IniFile::load(locked, diagnostics).sectionNames().empty());
        EXPECT_EQ(diagnostics.str(),
                  locked + " cannot be opened: Permission denied; read as empty\n");
    }
}

// On POSIX a backslash is an ordinary character in a file name, so the file opens only once it has
// been turned into a slash.
TEST(IniFile, BackslashPathsAreRead) {
    TempFolder folder;
    folder.write("sub/file.ini", "[s]\nk=v\n");
    EXPECT_EQ(IniFile::load(folder.file("sub\\file.ini")).value("s", "k"), "v");
}

TEST(IniFile, BinaryJunkNeverBreaksTheReader) {
    // The fixed seed gives the same bytes in each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        std::string junk(static_cast<std::size_t>(byte(random)) * 8, '\0');
        for (char& c : junk) {
            // Values below 16, one in sixteen, become one of the four characters that give
            // structure: 5 gives 5 % 4 = 1 and so a closing bracket.
            const int b = byte(random);
            // Enough brackets, equals signs and line ends to form sections and keys.
            c = static_cast<char>(b < 16 ? "[]=\n"[b % 4] : b);
        }
        const IniFile file = IniFile::parse(junk);
        for (const std::string& name : file.sectionNames()) {
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(name.find('\n'), std::string::npos);
            EXPECT_EQ(name.find('\0'), std::string::npos);
        }
    }
    // The junk line is far longer than the 4095 bytes a result may have by default; that limit
    // cuts results, not the text being parsed.
    const IniFile file = IniFile::parse(std::string(100000, '\xFF') + "\n[s]\nk=v\n");
    EXPECT_EQ(file.value("s", "k"), "v") << "junk before a section does not hide it";
}

// Blanks and one sign may come first, then digits count up to the first other character, so 0x10
// stops at x and gives 0. Numbers out of range go to the nearest int limit, where the C standard
// leaves atoi undefined. The lowest int is written as a difference because 2147483648 does not fit
// an int.
TEST(DecimalValue, ReadsLikeAtoi) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {{"1", 1},
                          {" 1", 1},
                          {"\t\n1", 1},
                          {"1abc", 1},
                          {"01", 1},
                          {"+1", 1},
                          {"-1", -1},
                          {"2", 2},
                          {"", 0},
                          {"abc", 0},
                          {"- 1", 0},
                          {"1 2", 1},
                          {"0x10", 0},
                          {"99999999999", 2147483647},
                          {"-99999999999", -2147483647 - 1},
                          {"\xA0"
                           "1",
                           0}};
    for (const Case& c : cases) {
        EXPECT_EQ(decimalValue(c.text), c.expected) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace falbrix
