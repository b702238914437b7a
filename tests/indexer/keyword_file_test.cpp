/*
 * Checks how the text of a keyword file becomes a nested KeywordList and how that list is laid out
 * as register entries. parseKeywordFile returns the list and puts its faults, with line numbers,
 * into the caller's vector; registerEntries then works out headings, levels and pages from the
 * list. The two helpers split these outcomes: faultsOf keeps the faults and drops the list, while
 * entriesOf expects no faults and goes on to the register. Both assume a document of 50 pages
 * unless told otherwise.
 */
#include "indexer/keyword_file.h"
#include "indexer/keyword_register.h"

#include "common/text/codepage.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

std::vector<KeywordFault> faultsOf(const std::string& text, int pageCount = 50) {
    std::vector<KeywordFault> faults;
    parseKeywordFile(text, pageCount, faults);
    return faults;
}

// The entries as "level mode page text" lines.
std::vector<std::string> entriesOf(const std::string& text, int pageCount = 50) {
    std::vector<KeywordFault> faults;
    const KeywordList list = parseKeywordFile(text, pageCount, faults);
    // The streamed message is evaluated on failure alone, so faults.front() is not reached while
    // the vector is empty.
    EXPECT_TRUE(faults.empty()) << faults.front().line << ": " << faults.front().message;
    std::vector<std::string> lines;
    for (const RegisterEntry& entry : registerEntries(list)) {
        // The register's text is Windows-1252; turning it back to UTF-8 lets a test write its
        // expected lines as they read, such as "3 1 2 Äpfel".
        lines.push_back(std::to_string(entry.level) + " " + std::to_string(entry.textMode) + " " +
                        std::to_string(entry.page) + " " + cp1252ToUtf8(entry.text));
    }
    return lines;
}

TEST(KeywordFile, NestingByIndentationWithCommentsAndBlankLines) {
    std::vector<KeywordFault> faults;
    // The byte order mark has to be skipped before the first line is judged, or "# register" would
    // not start with "#" and would count as a keyword.
    const KeywordList list = parseKeywordFile("\xEF\xBB\xBF# register\r\n"
                                              "Apfel = 12, 4 4\r\n"
                                              "    Ernte = 31\r\n"
                                              "\r\n"
                                              "\t\tLager = 33\r\n"
                                              "  Most = 7\r\n"
                                              "Birne=9\r\n"
                                              "E = mc² = 5\r\n",
                                              50, faults);
    ASSERT_TRUE(faults.empty());
    ASSERT_EQ(list.keywords.size(), 3u);
    const Keyword& apple = list.keywords[0];
    EXPECT_EQ(apple.text, "Apfel");
    // Pages may be parted by commas or blanks; "12, 4 4" comes out sorted and without the repeated
    // 4.
    EXPECT_EQ(apple.pages, (std::vector<uint16_t>{4, 12}));
    ASSERT_EQ(apple.children.size(), 2u);
    EXPECT_EQ(apple.children[0].text, "Ernte");
    ASSERT_EQ(apple.children[0].children.size(), 1u);
    EXPECT_EQ(apple.children[0].children[0].text, "Lager");
    // "Most" is indented by 2, between "Apfel" at 0 and "Ernte" at 4, so it closes "Lager" and
    // "Ernte" and becomes the second child of "Apfel".
    EXPECT_EQ(apple.children[1].text, "Most") << "a shallower line closes the deeper ones";
    EXPECT_EQ(list.keywords[1].pages, std::vector<uint16_t>{9});
    EXPECT_EQ(list.keywords[2].text, utf8ToCp1252("E = mc²")) << "the last \"=\" separates";
    EXPECT_EQ(list.language, HeadingLanguage::English);
}

TEST(KeywordFile, FaultsNameTheirLinesAndTheRestIsKept) {
    std::vector<KeywordFault> faults;
    const KeywordList list =
        parseKeywordFile("A = 1, 0, 51, x\n = 3\n@language de\nOrphan\nB = 2\n", 50, faults);
    std::vector<std::pair<int, std::string>> got;
    for (const KeywordFault& fault : faults) {
        got.emplace_back(fault.line, fault.message);
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "\"0\" is not a page of the document (1 to 50)"},
        {1, "\"51\" is not a page of the document (1 to 50)"},
        {1, "\"x\" is not a page of the document (1 to 50)"},
        {2, "a line without a keyword"},
        {3, "unknown directive \"@language de\" (known: @headings de, @headings en)"},
        {4, "the keyword has no page"}};
    EXPECT_EQ(got, expected);
    // "A", "Orphan" and "B" remain: a keyword with a bad page keeps its good ones, and one without
    // a page is reported but stays in the list.
    ASSERT_EQ(list.keywords.size(), 3u);
    EXPECT_EQ(list.keywords[0].pages, std::vector<uint16_t>{1});
}

// Written on an old Mac, or mixed: each line end counts, none stays in a keyword.
TEST(KeywordFile, LinesEndAtCarriageReturnLineFeedLineFeedOrCarriageReturnAlone) {
    std::vector<KeywordFault> faults;
    const KeywordList list =
        parseKeywordFile("Eins = 1\r  Zwei = 2\r\nDrei = 3\nVier\r\r= 4\r", 10, faults);
    ASSERT_EQ(list.keywords.size(), 3u);
    EXPECT_EQ(list.keywords[0].text, "Eins");
    ASSERT_EQ(list.keywords[0].children.size(), 1u);
    EXPECT_EQ(list.keywords[0].children[0].text, "Zwei");
    EXPECT_EQ(list.keywords[0].children[0].pages, std::vector<uint16_t>{2});
    EXPECT_EQ(list.keywords[1].text, "Drei");
    EXPECT_EQ(list.keywords[2].text, "Vier");
    EXPECT_EQ(list.keywords[2].line, 4);
    std::vector<std::pair<int, std::string>> got;
    for (const KeywordFault& fault : faults) {
        got.emplace_back(fault.line, fault.message);
    }
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{6, "a line without a keyword"},
                                                             {4, "the keyword has no page"}}));
}

TEST(KeywordFile, NestingStopsWhereTheRegisterStopsReading) {
    std::string text;
    // Builds a single chain, k0 to k5, indented two more blanks at a time. Top keywords stand at
    // level 3 in the register, so k5 is at level 8 and its second page one level below.
    for (int depth = 0; depth < kMaxKeywordDepth; ++depth) {
        text += std::string(static_cast<size_t>(depth) * 2, ' ') + "k" + std::to_string(depth) +
                " = 1 2\n";
    }
    // The deepest keyword's further page is at level 9, the deepest the trees read.
    EXPECT_EQ(entriesOf(text).back(), "9 0 2 k5");
    const std::vector<KeywordFault> faults = faultsOf(text + std::string(12, ' ') + "k6 = 1\n");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, kMaxKeywordDepth + 1);
    EXPECT_EQ(faults[0].message, "keywords nest at most 6 deep");
}

TEST(KeywordRegister, HeadingsLinesAndFurtherPages) {
    // A heading takes the page of the first entry below it, and "Obst", which has no page of its
    // own, takes 7 from "Birne". The first page stands on the keyword's own line; a further one
    // follows a level deeper in mode 0, ahead of the sub-keywords. "Äpfel" sorts under A, and
    // numbers and other characters come after the letters.
    const std::vector<std::string> expected = {
        "2 0 4 A",     "3 1 4 Apfel",      "4 0 12 Apfel", "4 1 31 Ernte", "5 0 33 Ernte",
        "3 1 2 Äpfel", "2 0 7 O",          "3 1 7 Obst",   "4 1 7 Birne",  "2 2 3 Numbers",
        "3 1 3 1848",  "2 2 8 Characters", "3 1 8 „Zitat“"};
    EXPECT_EQ(entriesOf("Apfel = 4, 12\n"
                        "  Ernte = 31 33\n"
                        "„Zitat“ = 8\n"
                        "Obst\n"
                        "  Birne = 7\n"
                        "1848 = 3\n"
                        "Äpfel = 2\n"),
              expected);
}

TEST(KeywordRegister, GermanGroupWordsAndLowerCaseLetters) {
    // The letter heading is upper case while the keyword keeps its spelling. A first digit decides
    // the group, so "7 Zwerge" goes under "Zahlen" and not under Z.
    EXPECT_EQ(entriesOf("@headings de\nzebra = 1\n7 Zwerge = 2\n§ 12 = 3\n"),
              (std::vector<std::string>{"2 0 1 Z", "3 1 1 zebra", "2 2 2 Zahlen", "3 1 2 7 Zwerge",
                                        "2 2 3 Zeichen", "3 1 3 § 12"}));
}

} // namespace
} // namespace falbrix
