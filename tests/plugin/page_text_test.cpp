/*
 * Checks how the words of a page become one normalised search text and how a place found in that
 * text leads back to the words it touches. buildPageText yields the text and the offset at which
 * each word starts; findWordRanges searches that text and returns ranges of a first word and a
 * word count. Most tests chain the two through rangesOf. Others compare the result with the words
 * taken for the index, or check how a query string is cut into the terms to mark.
 */
#include "plugin/viewer/page_text.h"

#include "plugin/search/page_words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace falbrix {
namespace {

// These are separate flags: a word can carry both, joined with |, or neither.
constexpr uint16_t kSpace = FALBRIX_WORD_FOLLOWED_BY_SPACE;
constexpr uint16_t kLineEnd = FALBRIX_WORD_LAST_ON_LINE;

using Ranges = std::vector<std::pair<int, int>>;

// Flattens the ranges into pairs, which can be compared and printed in one EXPECT_EQ.
Ranges rangesOf(const std::vector<PageWord>& words, const std::string& term) {
    Ranges ranges;
    for (const FalbrixWordRange& range : findWordRanges(buildPageText(words), term)) {
        ranges.emplace_back(range.first, range.count);
    }
    return ranges;
}

// The literals are split after an escape such as "\xDC" because a hex escape takes in all hex
// digits that follow, and the "be" of "ber" would become part of it.
TEST(PageText, JoinsWordsWithTheirBlanksAndSpellsOutUmlauts) {
    // Über (space bit), das (space bit), Haus. (neither bit).
    const std::vector<PageWord> words = {{"\xDC"
                                          "ber",
                                          kSpace},
                                         {"das", kSpace},
                                         {"Haus.", 0}};
    const PageText page = buildPageText(words);
    EXPECT_EQ(page.text, "ueber das haus.");
    // Offsets count in the normalised text: "ueber " takes 6 characters although the word has 4
    // bytes, and "das " takes 4 more, so the third word starts at 10.
    EXPECT_EQ(page.offsets, (std::vector<int32_t>{0, 6, 10}));
    EXPECT_EQ(rangesOf(words, "haus"), (Ranges{{2, 1}}));
    EXPECT_EQ(rangesOf(words, "ber"), (Ranges{{0, 1}}));
    // "erd" would be found if the blank between "ueber" and "das" were lost.
    EXPECT_EQ(rangesOf(words, "erd"), Ranges{});
}

TEST(PageText, EachBitAddsOneBlankAndOnlyAsciiLettersAreLowered) {
    const std::vector<PageWord> words = {{"AB", kLineEnd},
                                         {"Cd", kLineEnd | kSpace},
                                         {"\xC9t\xE9", 0},
                                         {"\xE4\xF6\xFC\xC4\xD6\xDC\xDF", 0}};
    const PageText page = buildPageText(words);
    EXPECT_EQ(page.text, "ab cd  \xC9t\xE9"
                         "aeoeueaeoeuess");
    // "ab " fills 3 characters and "cd" with two blanks 4, so the third word starts at 7. It keeps
    // its accented bytes, the capital one included, and the fourth word starts at 10.
    EXPECT_EQ(page.offsets, (std::vector<int32_t>{0, 3, 7, 10}));
}

TEST(PageText, TypographicQuoteAndDashReadAsPlainOnes) {
    const std::vector<PageWord> words = {{"don\x92t", kSpace}, {"A\x96Z", 0}};
    EXPECT_EQ(buildPageText(words).text, "don't a-z");
    EXPECT_EQ(rangesOf(words, "don't"), (Ranges{{0, 1}}));
    EXPECT_EQ(rangesOf(words, "a-z"), (Ranges{{1, 1}}));
}

// A word that ends its line with a hyphen runs on into the first word of the next line, less
// the hyphen; a dash or a hyphen inside a line stays.
TEST(PageText, AHyphenAtTheLineEndJoinsTheWordAgain) {
    const std::vector<PageWord> words = {{"Zeilen-", kLineEnd},
                                         {"ende", kSpace},
                                         {"Nord-", kSpace},
                                         {"S\xFC"
                                          "d\x96",
                                          kLineEnd},
                                         {"West", kLineEnd}};
    const PageText page = buildPageText(words);
    EXPECT_EQ(page.text, "zeilenende nord- sued- west ");
    // The hyphen and the line-end blank of "Zeilen-" both go, so "ende" starts right at 6. "Nord-"
    // keeps its hyphen because it has no line-end bit, and the dash after "S\xFC" "d" stays as a
    // plain "-" although that word does end its line.
    EXPECT_EQ(page.offsets, (std::vector<int32_t>{0, 6, 11, 17, 23}));
    // The joined word covers two words on the page, so both get marked, while "ende" alone starts
    // at offset 6 and marks just the second.
    EXPECT_EQ(rangesOf(words, "zeilenende"), (Ranges{{0, 2}}));
    EXPECT_EQ(rangesOf(words, "ende"), (Ranges{{1, 1}}));
    EXPECT_EQ(rangesOf(words, "nord-"), (Ranges{{2, 1}}));
}

// falbrix-index indexes the words of this page text; the marking must find each of them on
// the page, or a search would open pages with nothing marked.
TEST(PageText, TheMarkingFindsEveryWordTheIndexTakesFromThePage) {
    const std::vector<std::vector<PageWord>> pages = {
        {{"call(arg)", kSpace},
         {"file.name", kSpace},
         {"Non-Word", kSpace},
         {"(Wort)-", 0},
         {"Befehle", kLineEnd}},
        {{"https://www.debian.org/doc/", kLineEnd},
         {"\x84Stra\xDF"
          "e\x93,",
          kSpace},
         {"don\x92t", kSpace},
         {"A\x96Z", kLineEnd}},
        {{"Haus", 0},
         {"boot", kSpace},
         {"Bau-", kLineEnd},
         {"werk", kLineEnd},
         {"\xC4pfel", kSpace},
         {"\xDC"
          "bung",
          kSpace},
         {"10\x80", kLineEnd}},
        {{"LOGICAL_CANCELS", kSpace}, {"0x1F,", kSpace}, {"e-mail", kLineEnd | kSpace}, {"a+b", 0}},
    };
    // Counts the comparisons, so that the test cannot pass merely because pageTextWords returned
    // few words or none.
    size_t checked = 0;
    for (const std::vector<PageWord>& words : pages) {
        const PageText page = buildPageText(words);
        for (const std::string& word : pageTextWords(page.text)) {
            EXPECT_FALSE(findWordRanges(page, word).empty()) << word << " in " << page.text;
            ++checked;
        }
    }
    EXPECT_GT(checked, 30u);
}

// The text in what also becomes the test's name, so two cases must not turn into the same name.
struct RangeCase {
    const char* what;
    std::vector<PageWord> words;
    const char* term;
    Ranges expected;
};

class WordRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(WordRanges, MarkTheWordsThePlaceTouches) {
    EXPECT_EQ(rangesOf(GetParam().words, GetParam().term), GetParam().expected);
}

// A place marks all words it touches. In "rathaus " the term "thau" covers offsets 2 to 5, thus
// "rat" from 0 and "haus" from 3, which gives {0, 2}. A blank belongs to the word before it, so "
// c" marks from word 0. After a hit the search goes on behind it: "aa" in "aaaaa" is found at 0
// and 2 and leaves the last letter over. In the case with the empty word, words 1 and 2 both start
// at offset 2, and the range begins with the first of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordRanges,
    ::testing::Values(
        RangeCase{"inside a word marks the whole word",
                  {{"Das", kSpace}, {"Rathaus", kSpace}, {"steht", 0}},
                  "haus",
                  {{1, 1}}},
        RangeCase{"across two words without a blank between them",
                  {{"Rat", 0}, {"haus", kSpace}, {"x", 0}},
                  "thau",
                  {{0, 2}}},
        RangeCase{"a blank inside the term spans both words",
                  {{"rotes", kSpace}, {"Haus", kSpace}, {"hier", 0}},
                  "rotes haus",
                  {{0, 2}}},
        RangeCase{"words after an umlaut keep their ranges",
                  {{"\xDC"
                    "bung",
                    kSpace},
                   {"macht", kSpace},
                   {"Haus", 0}},
                  "haus",
                  {{2, 1}}},
        RangeCase{"the spelt-out umlaut is found",
                  {{"Die", kSpace},
                   {"\xDC"
                    "bung",
                    0}},
                  "uebung",
                  {{1, 1}}},
        RangeCase{"an accent stays on the page", {{"Caf\xE9", 0}}, "cafe", {}},
        RangeCase{
            "a term normalising would change is never looked for", {{"Caf\xE9", 0}}, "caf\xE9", {}},
        RangeCase{"inside the last word", {{"foo", kSpace}, {"bar", 0}}, "ar", {{1, 1}}},
        RangeCase{
            "one range per place in one word", {{"Banana", 0}}, "a", {{0, 1}, {0, 1}, {0, 1}}},
        RangeCase{"places do not overlap", {{"aaaaa", 0}}, "aa", {{0, 1}, {0, 1}}},
        RangeCase{"ending in the blank after a word", {{"ab", kSpace}, {"cd", 0}}, "b ", {{0, 1}}},
        RangeCase{
            "starting in the blank before a word", {{"ab", kSpace}, {"cd", 0}}, " c", {{0, 2}}},
        RangeCase{"an empty word at the place: the first word starting there",
                  {{"ab", 0}, {"", 0}, {"cd", 0}},
                  "cd",
                  {{1, 2}}},
        RangeCase{"upper case terms never match the lowered page", {{"Haus", 0}}, "Haus", {}},
        RangeCase{"no words", {}, "haus", {}}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.what)) {
            // Test names may hold only letters, digits and underscores, so "no words" becomes
            // "no_words".
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(PageText, PlacesBeyondSixteenBitWordIndexesAreLeftOut) {
    std::vector<PageWord> words(70000, PageWord{"x", kSpace});
    words[10] = {"haus", kSpace};
    // Index 69999 does not fit in 16 bits and would wrap to 4463, marking a wrong word. The place
    // at index 10 must still be found.
    words[69999] = {"haus", 0};
    EXPECT_EQ(rangesOf(words, "haus"), (Ranges{{10, 1}}));
}

TEST(PageText, ManyPlacesOnOnePageAreAllKept) {
    const std::vector<PageWord> words(3000, PageWord{"ab", kSpace});
    const Ranges ranges = rangesOf(words, "b");
    ASSERT_EQ(ranges.size(), 3000u);
    // The term occurs once in each of the 3000 words, so the last range is word 2999 by itself.
    EXPECT_EQ(ranges.back(), std::make_pair(2999, 1));
}

// The expected terms are listed in the order of the query, with repeats kept.
struct TermsCase {
    const char* markWords;
    std::vector<std::string> expected;
};

class MarkingTerms : public ::testing::TestWithParam<TermsCase> {};

TEST_P(MarkingTerms, DropSignsQuotesAndWildcards) {
    EXPECT_EQ(markingTerms(GetParam().markWords), GetParam().expected);
}

// Signs are dropped at the start of a term, even several in a row as in "+-+d", but the hyphen
// inside "a-b" stays. Wildcards are cut out and the rest closes up, so "ha*us" becomes "haus". A
// piece made of nothing but such characters yields no term.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkingTerms,
    ::testing::Values(TermsCase{"+haus -boot ", {"haus", "boot"}},
                      TermsCase{"\"rotes haus\" ", {"rotes", "haus"}},
                      TermsCase{"ha*us h?aus ha!us ", {"haus", "haus", "haus"}},
                      TermsCase{"a-b --c +-+d", {"a-b", "c", "d"}}, TermsCase{"haus", {"haus"}},
                      TermsCase{"", {}}, TermsCase{"   ", {}}, TermsCase{"\"\" * ?! - + ", {}}));

} // namespace
} // namespace falbrix
