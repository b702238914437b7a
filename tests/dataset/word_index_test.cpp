/*
 * Checks the word index of a data set from two sides: files laid out by the builder must read back
 * as expected, and hand-made bytes must be read without running past their end or looping. Builder
 * tests go from addDocument and addWord through addFlatChain to build(), then open the result with
 * wordIndexOf; the chain comes before build() because a document's place in it gives the number
 * used in its position codes. Raw tests fill a RawIndex and then call index(). A lookup starts at
 * record 0, follows child numbers and reaches text and positions through offsets in the record.
 */
#include "plugin/dataset/word_index.h"

#include "plugin/dataset/writer/data_set_builder.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

// Raw index bytes, for trees the writer would never produce.
struct RawIndex {
    std::vector<unsigned char> idx, txt, re1;

    // Returns the offset where the word begins, which record() takes as wordOffset. Without its
    // zero byte a word runs to the end of txt, so it has to be the last one added.
    uint32_t word(std::string_view text, bool terminated = true) {
        const auto offset = static_cast<uint32_t>(txt.size());
        txt.insert(txt.end(), text.begin(), text.end());
        if (terminated) {
            txt.push_back(0);
        }
        return offset;
    }
    void record(uint32_t left, uint32_t right, uint32_t wordOffset, uint32_t count = 0,
                uint32_t first = 0) {
        // Six values of four bytes make a 24-byte record, lowest byte first whatever the machine's
        // own order. A record's number is its place in idx; a child of 0 means none, since record
        // 0 is the root.
        for (const uint32_t value : {left, right, wordOffset, 7u, count, first}) {
            for (int i = 0; i < 4; ++i) {
                idx.push_back(static_cast<unsigned char>(value >> (8 * i)));
            }
        }
    }
    void code(uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            re1.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    }
    // Hands over the pointers and sizes of this moment, so words, records and codes have to be
    // added before the call.
    WordIndex index() const {
        return {{idx.data(), idx.size()}, {txt.data(), txt.size()}, {re1.data(), re1.size()}};
    }
};

TEST(WordIndex, ReadsRecordsWordsAndPositions) {
    DataSetBuilder builder;
    const int doc = builder.addDocument("a.pdf", "A");
    for (const char* word : {"haus", "bau", "dach", "haus", "zaun"}) {
        builder.addWord(doc, 4, word);
    }
    // The capital is folded, so this is a third "haus", on a second page: still four records, but
    // frequency 3 and two codes.
    builder.addWord(doc, 9, "Haus");
    builder.addFlatChain("Root");
    const DataSetFiles files = builder.build();
    const WordIndex index = wordIndexOf(files);

    EXPECT_EQ(index.recordCount(), 4u);
    EXPECT_EQ(index.countWords(), 4u);
    const std::optional<WordRecord> haus = index.findWord("haus");
    ASSERT_TRUE(haus);
    EXPECT_EQ(index.wordOf(*haus), "haus");
    EXPECT_EQ(haus->frequency, 3);
    const CodeRun codes = index.positions(*haus);
    ASSERT_EQ(codes.count, 2u);
    // Document 0 is the first chain record after the root heading: record index 2.
    EXPECT_EQ(codes.first[0], makeCode(2, 4));
    // Page 4 has the word twice but gives the code 20004 once; page 9 gives 20009.
    EXPECT_EQ(codes.first[1], makeCode(2, 9));
    EXPECT_FALSE(index.findWord("hau"));
    EXPECT_FALSE(index.findWord("hausx"));
}

TEST(WordIndex, SplitsPositionCodes) {
    // 120034 divided by 10000 gives document 12, and the remainder 34 is the page counted from 0.
    const SplitCode split = splitCode(12 * 10000 + 34);
    EXPECT_EQ(split.document, 12u);
    EXPECT_EQ(split.page, 34u); // page number 35
}

TEST(WordIndex, CountsALastWordWithoutItsZeroByte) {
    RawIndex raw;
    raw.word("alpha");
    raw.word("beta", false);
    EXPECT_EQ(raw.index().countWords(), 2u);
    // "alpha" and its zero byte fill offsets 0 to 5.
    EXPECT_EQ(raw.index().wordAt(6), "beta");
}

TEST(WordIndex, RootWithoutChildrenHoldsOneWord) {
    RawIndex raw;
    raw.record(0, 0, raw.word("solo"));
    int visited = 0;
    // Three trues let the walk take both sides and hand the word to the second function. If a
    // child of 0 were followed, the root would be visited again.
    raw.index().descend(
        [](const WordRecord&, std::string_view) {
            return DescentStep{true, true, true};
        },
        [&](const WordRecord&, std::string_view word) {
            EXPECT_EQ(word, "solo");
            ++visited;
        });
    EXPECT_EQ(visited, 1);
}

TEST(WordIndex, WordWithoutPositionsIsStillAMatch) {
    RawIndex raw;
    raw.record(0, 0, raw.word("leer"), 0, 0);
    const std::optional<WordRecord> found = raw.index().findWord("leer");
    ASSERT_TRUE(found);
    EXPECT_EQ(raw.index().positions(*found).count, 0u);
}

TEST(WordIndex, DamagedIndexReadsAsAbsentAndNeverLoops) {
    RawIndex raw;
    raw.record(1, 5, raw.word("m"));         // right child beyond the file
    raw.record(0, 0, raw.word("c"), 4, 100); // positions beyond data.re1
    raw.code(1);
    const WordIndex index = raw.index();
    // The records are 0 and 1. "z" sorts after "m" and follows child 5 into nothing; "c" is found
    // on the left, but its run is dropped because it asks for codes 100 to 103 where one exists.
    EXPECT_FALSE(index.record(2));
    EXPECT_FALSE(index.findWord("z"));
    const std::optional<WordRecord> c = index.findWord("c");
    ASSERT_TRUE(c);
    EXPECT_EQ(index.positions(*c).count, 0u);
    EXPECT_EQ(index.wordAt(1000), "");

    RawIndex cycle;
    cycle.record(1, 0, cycle.word("m"));
    cycle.record(0, 1, cycle.word("c")); // its right child is itself
    int visits = 0;
    cycle.index().descend(
        [](const WordRecord&, std::string_view) {
            return DescentStep{true, true, true};
        },
        [&](const WordRecord&, std::string_view) { ++visits; });
    // The exact number is left open: the walk has to end with no more visits than there are
    // records.
    EXPECT_LE(visits, 2);
}

TEST(WordIndex, RunsThatShareCodesAreMergedIntoOne) {
    // Only the addresses count here, not the values; 100 entries are enough for the run that
    // reaches furthest.
    const std::vector<uint32_t> re1(100);
    using Spans = std::vector<std::pair<size_t, size_t>>; // first entry, count
    struct Case {
        Spans runs;
        Spans merged;
    };
    const Case cases[] = {
        {{{0, 10}, {10, 5}, {30, 2}}, {{0, 10}, {10, 5}, {30, 2}}}, // touching runs stay apart
        {{{30, 2}, {0, 10}}, {{30, 2}, {0, 10}}},                   // and keep their order
        {{{0, 50}, {0, 50}, {0, 50}}, {{0, 50}}},                   // one range shared
        {{{40, 20}, {0, 10}, {5, 10}, {50, 30}}, {{0, 15}, {40, 40}}},
        {{{0, 100}, {10, 5}, {60, 1}}, {{0, 100}}}, // runs inside another
        {{{3, 0}, {0, 10}, {5, 5}}, {{0, 10}}},     // an empty run goes with the merge
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<CodeRun> runs;
        for (const auto& [first, count] : c.runs) {
            runs.push_back({re1.data() + first, count});
        }
        // Without an overlap the list stays as it is, order included. With one it comes back
        // ascending: {0, 10} and {5, 10} join to 0 up to 15, {40, 20} and {50, 30} to 40 up to 80,
        // which is {40, 40}.
        mergeOverlappingRuns(runs);
        Spans merged;
        for (const CodeRun& run : runs) {
            merged.emplace_back(static_cast<size_t>(run.first - re1.data()), run.count);
        }
        EXPECT_EQ(merged, c.merged) << ::testing::PrintToString(c.runs);
    }
}

TEST(Writer, BuildsABalancedTreeOfSortedUniqueWords) {
    DataSetBuilder builder;
    const int doc = builder.addDocument("a.pdf", "A");
    std::vector<std::string> words;
    for (int i = 0; i < 1000; ++i) {
        // 7919 shares no factor with 1000, so the remainders run through 0 to 999 once each, out
        // of order: 0, 919, 838 and so on.
        words.push_back("w" + std::to_string(i * 7919 % 1000));
        builder.addWord(doc, static_cast<uint32_t>(i % 20), words.back());
    }
    builder.addFlatChain("Root");
    const DataSetFiles files = builder.build();
    const WordIndex index = wordIndexOf(files);
    ASSERT_EQ(index.recordCount(), 1000u);

    // data.txt holds the words in ascending order.
    std::string previous;
    uint32_t offset = 0;
    for (uint32_t i = 0; i < index.countWords(); ++i) {
        const std::string word(index.wordAt(offset));
        // Strictly less, so a word stored twice fails as well as one out of order.
        EXPECT_LT(previous, word);
        previous = word;
        offset += static_cast<uint32_t>(word.size()) + 1;
    }
    // Depth of a balanced tree over 1000 words is 10; the in-order walk is sorted.
    std::function<int(uint32_t)> depth = [&](uint32_t i) -> int {
        const WordRecord r = *index.record(i);
        return 1 + std::max(r.left ? depth(r.left) : 0, r.right ? depth(r.right) : 0);
    };
    // Nine levels hold at most 511 records and ten hold 1023, so no tree of 1000 can be flatter.
    EXPECT_EQ(depth(0), 10);
    std::vector<std::string> inOrder;
    index.descend(
        [](const WordRecord&, std::string_view) {
            return DescentStep{true, true, true};
        },
        [&](const WordRecord& r, std::string_view word) {
            inOrder.emplace_back(word);
            EXPECT_EQ(index.positions(r).count, 1u);
        });
    EXPECT_TRUE(std::is_sorted(inOrder.begin(), inOrder.end()));
    EXPECT_EQ(inOrder.size(), 1000u);
}

TEST(Writer, RefusesWhatTheFormatsCannotAddress) {
    DataSetBuilder builder;
    const int doc = builder.addDocument("a.pdf", "A");
    // Pages go up to 9999; 10000 would carry into the document part of the code.
    EXPECT_THROW(builder.addWord(doc, 10000, "haus"), std::length_error);
    EXPECT_THROW(builder.addWord(7, 0, "haus"), std::out_of_range);
    DataSetBuilder huge;
    for (int i = 0; i < 70000; ++i) {
        huge.addDocument("d.pdf", "D");
    }
    // addDocument accepts all 70 000; the refusal comes when the files are laid out.
    EXPECT_THROW(huge.build(), std::length_error);
}

} // namespace
} // namespace falbrix
