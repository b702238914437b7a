/*
 * Drives a pager that shows a zero-separated word list in pages of 20 and keeps two things: the
 * index of the top word and the selected row. Paging, line steps, thumb tracking and prefix search
 * all change this pair, and the visible words, the 1-based selected position and the scroll
 * position from 0 to 5000 follow from it. Most tests use the Pager helper, which has the data set
 * writer produce the list; the others pass hand-made bytes straight to the pager.
 */
#include "plugin/search/index_word_pager.h"

#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/search/word_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace falbrix {
namespace {

using testing::numberedWords;

// data.txt of a collection whose index holds exactly these words, written by the data set
// writer (which keeps the list in the order of the word tree).
std::vector<unsigned char> wordListOf(const std::vector<std::string>& words) {
    DataSetBuilder builder;
    const int document = builder.addDocument("d.pdf", "D", 1);
    for (const std::string& word : words)
        builder.addWord(document, 0, word);
    builder.addFlatChain("Root");
    return builder.build().txt;
}

// Keeps the list bytes together with the pager that gets a pointer to them. Members are
// initialised in the order of their declaration, so m_txt has to stay above pager; that is why the
// public section is split in two.
class Pager {
public:
    explicit Pager(const std::vector<std::string>& words)
        : m_words(words), m_txt(wordListOf(words)),
          pager({m_txt.data(), m_txt.size()}, static_cast<uint32_t>(words.size())) {}

    // The page as its first word, its last word and the selected word.
    std::string firstShown() const { return std::string(pager.pageWords().front()); }
    // back(), like front() above, needs a page with at least one word, so the empty list is tested
    // without this helper.
    std::string lastShown() const { return std::string(pager.pageWords().back()); }
    // "-" stands for no selection; it equals none of the words used here, so a missing selection
    // fails the comparison.
    std::string selected() const { return std::string(pager.selectedWord().value_or("-")); }
    // Indexes the words as the test passed them. This matches the pager's order only if they were
    // passed already sorted the way the writer sorts them.
    const std::string& word(size_t index) const { return m_words[index]; }

private:
    std::vector<std::string> m_words;
    std::vector<unsigned char> m_txt;

public:
    IndexWordPager pager;
};

TEST(IndexWordPager, OpensOnTheFirstTwentyWordsWithTheFirstSelected) {
    struct Case {
        int words;
        size_t shown;
    };
    // 20 words just fill a page and 21 are the first list that can scroll.
    for (const Case c : {Case{1, 1}, Case{20, 20}, Case{21, 20}, Case{10000, 20}}) {
        Pager p(numberedWords(c.words));
        ASSERT_EQ(p.pager.pageWords().size(), c.shown) << c.words;
        EXPECT_EQ(p.firstShown(), "w00000") << c.words;
        EXPECT_EQ(p.selected(), "w00000") << c.words;
        EXPECT_EQ(p.pager.selectedPosition(), 1u) << c.words;
        EXPECT_EQ(p.pager.scrollPosition(), 0) << c.words;
        EXPECT_EQ(p.pager.wordCount(), static_cast<uint32_t>(c.words));
    }
}

TEST(IndexWordPager, PageDownKeepsOneWordOfTheOldPageOnTop) {
    Pager p(numberedWords(10000));
    p.pager.pageDown();
    EXPECT_EQ(p.firstShown(), "w00019") << "row 19 becomes row 0";
    EXPECT_EQ(p.selected(), "w00038");
    // Top index plus row plus 1: 19 + 19 + 1 = 39.
    EXPECT_EQ(p.pager.selectedPosition(), 39u);
    // The scroll position is top * 5000 / (words - 20), rounded down: 95000 / 9980 gives 9.
    EXPECT_EQ(p.pager.scrollPosition(), 19 * 5000 / 9980);
    p.pager.pageUp();
    EXPECT_EQ(p.firstShown(), "w00000");
    EXPECT_EQ(p.selected(), "w00000");
}

TEST(IndexWordPager, LineStepsMoveByOneWordAndStopAtBothEnds) {
    Pager p(numberedWords(21));
    p.pager.lineUp();
    EXPECT_EQ(p.firstShown(), "w00000");
    EXPECT_EQ(p.pager.topIndex(), 0u);
    p.pager.lineDown();
    EXPECT_EQ(p.firstShown(), "w00001");
    EXPECT_EQ(p.selected(), "w00020") << "the new word comes in selected at the bottom";
    // 21 words leave only the top indices 0 and 1, so a single step takes the scroll position from
    // 0 to 1 * 5000 / 1.
    EXPECT_EQ(p.pager.scrollPosition(), 5000);
    p.pager.lineDown();
    EXPECT_EQ(p.firstShown(), "w00001") << "the last page ends with the last word";
    EXPECT_EQ(p.lastShown(), "w00020");
    p.pager.lineUp();
    EXPECT_EQ(p.firstShown(), "w00000");
    EXPECT_EQ(p.selected(), "w00000");
}

TEST(IndexWordPager, PagingDownToTheEndEndsWithTheLastWordSelected) {
    Pager p(numberedWords(10000));
    // 526 steps of 19 words cover the 9980 to the last page. The remaining calls check that paging
    // at the end, and likewise at the start, changes nothing.
    for (int step = 0; step < 600; ++step)
        p.pager.pageDown();
    EXPECT_EQ(p.pager.topIndex(), 9980u);
    EXPECT_EQ(p.lastShown(), "w09999");
    EXPECT_EQ(p.selected(), "w09999");
    EXPECT_EQ(p.pager.selectedPosition(), 10000u);
    EXPECT_EQ(p.pager.scrollPosition(), 5000);
    for (int step = 0; step < 600; ++step)
        p.pager.pageUp();
    EXPECT_EQ(p.pager.topIndex(), 0u);
    EXPECT_EQ(p.selected(), "w00000");
}

TEST(IndexWordPager, PageDownNearTheEndGoesLineByLineToTheLastPage) {
    Pager p(numberedWords(30)); // the last page starts at word 10
    // A full step would put word 19 on top and leave only 11 words to show, so the move stops at
    // 30 - 20 = 10.
    p.pager.pageDown();
    EXPECT_EQ(p.pager.topIndex(), 10u);
    EXPECT_EQ(p.firstShown(), "w00010");
    EXPECT_EQ(p.selected(), "w00029");
}

TEST(IndexWordPager, ThumbTrackMovesInPageStepsAndLandsNearTheTarget) {
    Pager p(numberedWords(10000));
    // Moving selects row 0 or row 19, so a selection on row 5 would reveal a move that should not
    // take place.
    p.pager.selectRow(5);
    p.pager.thumbTrack(0); // where the page stands already: nothing happens
    EXPECT_EQ(p.pager.selectedRow(), 5);
    p.pager.thumbTrack(5000);
    EXPECT_EQ(p.pager.topIndex(), 9980u) << "to the end: the last page";
    EXPECT_EQ(p.selected(), "w09999");
    EXPECT_EQ(p.pager.scrollPosition(), 5000);

    // Whole steps of 19 rarely hit the target, so the page stops at the first step that reaches or
    // passes it, at most 18 words off. Counted up from 9980, that is 9980 - 263 * 19 = 4983.
    p.pager.thumbTrack(2500); // target 4990
    EXPECT_LE(p.pager.topIndex(), 4990u);
    EXPECT_GE(p.pager.topIndex() + 18, 4990u);
    EXPECT_EQ(p.selected(), p.word(p.pager.topIndex())) << "going up selects row 0";

    // The overshoot now lies on the other side: the top index is at or beyond the target, never
    // before it.
    p.pager.thumbTrack(3000); // target 5988, going down selects row 19
    EXPECT_GE(p.pager.topIndex(), 5988u);
    EXPECT_LE(p.pager.topIndex(), 5988u + 18);
    EXPECT_EQ(p.pager.selectedRow(), 19);

    p.pager.thumbTrack(0);
    EXPECT_EQ(p.pager.topIndex(), 0u);
    EXPECT_EQ(p.selected(), "w00000");
}

TEST(IndexWordPager, ScrollPositionHoldsForListsBeyondAMillionWords) {
    // Hand-made data.txt: the writer would need minutes for a million words, and the browser
    // reads nothing but the words and their zero bytes.
    const uint32_t count = 1000000;
    std::vector<unsigned char> txt;
    // The two-letter words repeat after 26 and are not sorted as a whole. That is enough for
    // scrolling, but a prefix search needs a sorted list.
    for (uint32_t i = 0; i < count; ++i)
        txt.insert(txt.end(), {'a', static_cast<unsigned char>('a' + i % 26), 0});
    IndexWordPager pager({txt.data(), txt.size()}, count);
    pager.thumbTrack(5000);
    EXPECT_EQ(pager.topIndex(), count - 20);
    // 999980 * 5000 is 4999900000, more than 32 bits hold, so the product has to be formed in a
    // wider type.
    EXPECT_EQ(pager.scrollPosition(), 5000);
    EXPECT_EQ(pager.selectedPosition(), count);
}

// For these lists words - 20 is zero or negative, so the scroll position cannot come from the
// usual division and has to be 0.
TEST(IndexWordPager, SmallListsAreShownWholeAndNeverMove) {
    for (int count : {1, 7, 20}) {
        Pager p(numberedWords(count));
        p.pager.pageDown();
        p.pager.lineDown();
        p.pager.thumbTrack(5000);
        EXPECT_EQ(p.pager.topIndex(), 0u) << count;
        EXPECT_EQ(p.pager.pageWords().size(), static_cast<size_t>(count));
        EXPECT_EQ(p.lastShown(), p.word(count - 1));
        EXPECT_EQ(p.pager.scrollPosition(), 0);
        p.pager.pageUp();
        EXPECT_EQ(p.selected(), "w00000");
        // A prefix selects its word in the one page.
        EXPECT_TRUE(p.pager.searchPrefix(p.word(count - 1)) || count == 1) << count;
        // A single word is both on top and on the last page, so the check above accepts either
        // return value for it; the selection has to be right for every size.
        EXPECT_EQ(p.selected(), p.word(count - 1)) << count;
    }
}

// With a count of 0, unsigned terms such as count - 1 or count - 20 would wrap to huge indices, so
// each move has to cope with the empty list first.
TEST(IndexWordPager, AnEmptyListHasNoRowsAndNothingToChoose) {
    IndexWordPager pager({}, 0);
    pager.pageDown();
    pager.lineDown();
    pager.pageUp();
    pager.thumbTrack(4000);
    EXPECT_FALSE(pager.searchPrefix("haus"));
    EXPECT_TRUE(pager.pageWords().empty());
    EXPECT_FALSE(pager.selectedWord());
    EXPECT_EQ(pager.scrollPosition(), 0);
}

TEST(IndexWordPager, ALastWordWithoutItsZeroByteIsShownAndNothingPastItIsRead) {
    // The zero is added as a character of its own, because a plain literal with a zero inside
    // would be cut there when turned into a string.
    const std::string bytes = std::string("alpha") + '\0' + "beta";
    // Copies exactly the 10 characters, without the zero that std::string keeps behind them, so
    // the end of "beta" can come only from the size.
    const std::vector<unsigned char> txt(bytes.begin(), bytes.end());
    IndexWordPager pager({txt.data(), txt.size()}, 2);
    ASSERT_EQ(pager.pageWords().size(), 2u);
    EXPECT_EQ(pager.pageWords()[1], "beta");
    EXPECT_TRUE(pager.searchPrefix("b"));
    EXPECT_EQ(pager.selectedWord().value_or(""), "beta");
}

// A list as the writer orders it: byte-wise, so "ae" and "ss" sort as written.
const std::vector<std::string> kGermanWords = {
    "aepfel",   "apfel",   "bau",   "baum",  "dach",    "fluss",  "garten", "haus",
    "hausboot", "hof",     "kanal", "markt", "rathaus", "schiff", "schule", "schwan",
    "see",      "strasse", "stuhl", "tor",   "ufer",    "wald",   "weg",    "zaun"};

TEST(IndexWordPager, PrefixShowsTheFirstWordThatBeginsWithIt) {
    struct Case {
        const char* typed;
        const char* selected;
        bool onLastPage;
    };
    // 24 words: the last page starts at word 4, "dach".
    const Case cases[] = {
        {"sch", "schiff", true},       {"Sch", "schiff", true},     {"b", "bau", false},
        {"baum", "baum", false},       {"\xE4pf", "aepfel", false}, // typed ä is searched as ae
        {"stra\xDF", "strasse", true},                              // typed ß as ss
        {"hx", "haus", true},   // no word has "hx": the longest matching part, "h"
        {"x", "aepfel", false}, // not even the first letter: the list's start
        {"", "aepfel", false},         {"zaun", "zaun", true},
    };
    // Each case gets a new pager, so a search that wrongly left the page alone cannot pass on the
    // result of the case before.
    for (const Case& c : cases) {
        Pager p(kGermanWords);
        EXPECT_EQ(p.pager.searchPrefix(c.typed), c.onLastPage) << c.typed;
        EXPECT_EQ(p.selected(), c.selected) << c.typed;
        // The found word goes on top as long as a full page follows it. "baum", word 3, is the
        // last such word that is tried; "schiff", word 13, appears on row 13 - 4 = 9 of the last
        // page instead.
        if (!c.onLastPage)
            EXPECT_EQ(p.firstShown(), c.selected) << c.typed << ": the word is on top";
        else
            EXPECT_EQ(p.lastShown(), "zaun") << c.typed << ": the last page is shown";
    }
}

TEST(IndexWordPager, PrefixGivesThePositionOfTheWordInTheWholeList) {
    Pager p(numberedWords(10000));
    EXPECT_FALSE(p.pager.searchPrefix("w0123"));
    EXPECT_EQ(p.firstShown(), "w01230");
    EXPECT_EQ(p.pager.selectedPosition(), 1231u);
    EXPECT_EQ(p.pager.scrollPosition(), 1230 * 5000 / 9980);
    EXPECT_TRUE(p.pager.searchPrefix("w09990"));
    EXPECT_EQ(p.selected(), "w09990");
    EXPECT_EQ(p.pager.selectedPosition(), 9991u);
    // Word 9990 lies beyond the last possible top index, 9980, so it is selected on row 9990 -
    // 9980 = 10 instead of being put on top.
    EXPECT_EQ(p.pager.selectedRow(), 10);
}

} // namespace
} // namespace falbrix
