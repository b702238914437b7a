/*
 * Tests the search from the bottom up and as a whole: matching a word against a pattern, sorting a
 * term into a match kind, merging position codes into hits, and complete queries over small
 * collections built in memory. The query tests compare rows written as short texts. In "H 2:1
 * Start 0" the 2 is the document's place in the chain, counted from 1 with "Root" first, and the 1
 * is the page, also counted from 1. Two tests run under a memory budget and are skipped where such
 * a budget cannot hold.
 */
#include "tests/search/search_fixture.h"

#include "plugin/search/pattern_match.h"
#include "plugin/search/term_lookup.h"
#include "tests/support/memory_limit.h"
#include "tests/support/record_patch.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

using Rows = std::vector<std::string>;
using testing::collectionOf;
using testing::SearchFixture;

// Zero means a match. A mismatch before the first wildcard gives the order of word and pattern, so
// "haus" against "ab*" is 1 and against "hb*" is -1; once a wildcard has been passed, a failure is
// -1 in these cases.
TEST(MatchPattern, WildcardsAndOrderingHints) {
    struct Case {
        const char* word;
        const char* pattern;
        int expected;
    };
    // "!" stands for exactly one character and "?" for one or none: "hus" fails "h!us" but fits
    // "h?us". For "h*u" in "hausbau" the star has to reach past the first "u" to the last.
    const Case cases[] = {
        {"haus", "h!us", 0}, {"hous", "h!us", 0},  {"hus", "h!us", -1}, {"hus", "h?us", 0},
        {"haus", "h?us", 0}, {"haus", "h*s", 0},   {"hs", "h*s", 0},    {"haus", "ha*", 0},
        {"haus", "*", 0},    {"haus", "haus?", 0}, {"haus", "hau", 1},  {"haus", "hb*", -1},
        {"haus", "ha!", -1}, {"haus", "ab*", 1},   {"haus", "z*", -1},  {"hausbau", "h*u", 0},
        {"haus", "h*x", -1}, {"haus", "h?s", -1},  {"ab", "a**", -1}, // "*" after "*" is literal
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchPattern(c.word, c.pattern), c.expected) << c.word << " ~ " << c.pattern;
    }
}

// No time is measured. A matcher that tried every split of the word for every star would not
// finish in any useful time, so a regression shows as a test that hangs.
TEST(MatchPattern, ManyStarsStayFast) {
    const std::string word(200, 'a');
    EXPECT_EQ(matchPattern(word, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"), -1);
    EXPECT_EQ(matchPattern(word + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"), 0);
}

// A crafted data.txt may hold one word of megabytes; a long pattern with one wildcard once took
// a byte per character of the word for every character of the pattern.
TEST(MatchPattern, ALongWordTakesMemoryOfItsOwnSizeOnly) {
    if (!testing::memoryBudgetsHold()) {
        GTEST_SKIP() << "sanitizer builds reserve more address space than any budget";
    }
    // The word is 8 MiB and the pattern 202 characters long, so one byte for each pair of them
    // would take about 1.6 GiB against the budget of 64 MiB.
    const std::string word(size_t{8} << 20, 'a');
    const std::string pattern = std::string(200, 'a') + "*b";
    EXPECT_TRUE(testing::finishesWithin(size_t{64} << 20, [&] {
        if (matchPattern(word, pattern) != -1 || matchPattern(word + "b", pattern) != 0) {
            throw std::logic_error("wrong match");
        }
    }));
}

TEST(ClassifyTerm, KindFollowsTheStars) {
    struct Case {
        const char* term;
        MatchKind kind;
        const char* text;
    };
    // Stars at the ends are stripped and decide the kind. A star inside the term, or any "?" or
    // "!", makes it a Pattern that keeps its whole text, as "ha?s*" keeps its last star.
    const Case cases[] = {
        {"haus", MatchKind::Exact, "haus"},   {"haus*", MatchKind::Prefix, "haus"},
        {"*haus", MatchKind::Suffix, "haus"}, {"*haus*", MatchKind::Substring, "haus"},
        {"h*us", MatchKind::Pattern, "h*us"}, {"?aus", MatchKind::Pattern, "?aus"},
        {"hau!", MatchKind::Pattern, "hau!"}, {"ha?s*", MatchKind::Pattern, "ha?s*"},
    };
    for (const Case& c : cases) {
        const TermMatch match = classifyTerm(c.term);
        EXPECT_EQ(match.kind, c.kind) << c.term;
        EXPECT_EQ(match.text, c.text) << c.term;
    }
}

// GoogleTest constructs this anew for each test, so no query or filter carries over from one test
// to the next.
class WordKinds : public ::testing::Test {
protected:
    WordKinds()
        : m_fixture(collectionOf({{"haus hausbau bauhaus hausbauhaus hof", "haus", "laus hus"}})) {}
    SearchFixture m_fixture;
};

TEST_F(WordKinds, EachKindListsItsWordsInOrderThenThePages) {
    struct Case {
        const char* query;
        Rows rows;
    };
    // The number in a word row is 2 for "haus", which stands on two pages, and 1 for the words
    // found on one. Word rows come first, in alphabetical order, and a word that is not in the
    // index leaves no row at all.
    const Case cases[] = {
        {"haus", {"W 0002 haus", "D Doc 0", "H 2:1 Start 0", "H 2:2 Start 0"}},
        {"haus*",
         {"W 0002 haus", "W 0001 hausbau", "W 0001 hausbauhaus", "D Doc 0", "H 2:1 Start 0",
          "H 2:2 Start 0"}},
        // A suffix also found earlier in the word still ends it.
        {"*haus",
         {"W 0001 bauhaus", "W 0002 haus", "W 0001 hausbauhaus", "D Doc 0", "H 2:1 Start 0",
          "H 2:2 Start 0"}},
        {"*bau*",
         {"W 0001 bauhaus", "W 0001 hausbau", "W 0001 hausbauhaus", "D Doc 0", "H 2:1 Start 0"}},
        {"h?us",
         {"W 0002 haus", "W 0001 hus", "D Doc 0", "H 2:1 Start 0", "H 2:2 Start 0",
          "H 2:3 Start 0"}},
        {"?aus",
         {"W 0002 haus", "W 0001 laus", "D Doc 0", "H 2:1 Start 0", "H 2:2 Start 0",
          "H 2:3 Start 0"}},
        {"nichts", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_fixture.search(c.query, true), c.rows) << c.query;
    }
    // Without expand the same query gives the same pages but no word row, even right after
    // searches that had them.
    EXPECT_EQ(m_fixture.search("haus"), Rows({"D Doc 0", "H 2:1 Start 0", "H 2:2 Start 0"}));
}

TEST_F(WordKinds, CountsTheDocumentAndHitRows) {
    m_fixture.search("haus");
    EXPECT_EQ(m_fixture.last.counts.documentRows, 1);
    EXPECT_EQ(m_fixture.last.counts.hitRows, 2);
    // The second search has to bring the counts back to zero; counts left from the first would
    // show here.
    m_fixture.search("nichts");
    EXPECT_EQ(m_fixture.last.counts.documentRows, 0);
    EXPECT_EQ(m_fixture.last.counts.hitRows, 0);
}

TEST(Search, WordFormWithSigns) {
    SearchFixture fixture(collectionOf({{"bau haus", "bau", "bau dach", "haus"}}));
    struct Case {
        const char* query;
        Rows rows;
    };
    // A plain word beside an excluded one acts like a required one, so the first two queries
    // agree. Excluded words alone find nothing, since there is no hit for them to narrow.
    const Case cases[] = {
        {"+bau -haus", {"D Doc 0", "H 2:2 Start 0", "H 2:3 Start 0"}},
        {"bau -haus", {"D Doc 0", "H 2:2 Start 0", "H 2:3 Start 0"}},
        {"+bau +dach", {"D Doc 0", "H 2:3 Start 0"}},
        {"-haus -bau", {}},
        {"+ab", {}}, // looked up: the sign counts towards the three characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixture.search(c.query), c.rows) << c.query;
    }
}

// Indexes 10 and 12 are pages 11 and 13, near enough to count together. The required "dach" stands
// on page 11 only, yet page 13 is listed too: a sign is met by the window, not by each page in it.
TEST(Search, ProximityWindowSpansThreePages) {
    std::vector<std::string> pages(15);
    pages[10] = "bau dach";
    pages[12] = "haus";
    SearchFixture near(collectionOf({pages}));
    EXPECT_EQ(near.search("bau haus +dach"), Rows({"D Doc 0", "H 2:11 Start 0", "H 2:13 Start 0"}));

    // Index 12 must be emptied first, or its "haus" would still be in reach. Pages 11 and 15, four
    // apart, are too far from each other.
    pages[12] = "";
    pages[14] = "haus";
    SearchFixture far(collectionOf({pages}));
    EXPECT_EQ(far.search("bau haus +dach"), Rows());
}

TEST(Search, WindowsNeverCrossDocuments) {
    // "bau" ends the first document and "haus" begins the second, so the two pages follow each
    // other directly and only the document boundary keeps them apart.
    SearchFixture fixture(collectionOf({{"", "", "bau"}, {"haus"}}));
    EXPECT_EQ(fixture.search("bau haus"), Rows());
    SearchFixture same(collectionOf({{"bau", "", "", "haus", "haus", "haus", "bau"}}));
    // Pages 1 and 4 share a window; 5, 6 and 7 are three hits with 7 carrying "bau".
    EXPECT_EQ(same.search("bau haus"), Rows({"D Doc 0", "H 2:1 Start 0", "H 2:4 Start 0",
                                             "H 2:5 Start 0", "H 2:6 Start 0", "H 2:7 Start 0"}));
    // Plain words without operators are searched together, not for the last word alone.
    EXPECT_EQ(fixture.search("bau haus"), Rows());
}

TEST(Search, BooleanQueriesKeepThePositionsTheTreeAdmits) {
    SearchFixture fixture(collectionOf({{"bau haus", "bau", "hof", "bau hof haus"}, {"haus hof"}}));
    struct Case {
        const char* query;
        Rows rows;
    };
    // Unlike the word form, the tree is judged page by page: "bau" on page 2 and "hof" on page 3
    // do not satisfy "and". Mixing "and" with "or" needs brackets, so "bau and haus or hof" is
    // rejected while "(bau and haus) or hof" is searched.
    const Case cases[] = {
        {"bau und haus", {"D Doc 0", "H 2:1 Start 0", "H 2:4 Start 0"}},
        {"bau not haus", {"D Doc 0", "H 2:2 Start 0"}},
        {"bau and not haus", {"D Doc 0", "H 2:2 Start 0"}},
        {"bau and not(haus or hof)", {"D Doc 0", "H 2:2 Start 0"}},
        {"(bau and haus) or hof",
         {"D Doc 0", "H 2:1 Start 0", "H 2:3 Start 0", "H 2:4 Start 0", "D Doc 1",
          "H 3:1 Start 1"}},
        {"bau & (haus | hof)", {"D Doc 0", "H 2:1 Start 0", "H 2:4 Start 0"}},
        {"haus and hof and bau", {"D Doc 0", "H 2:4 Start 0"}},
        {"ab or haus", {"Error -7"}},
        {"bau and haus or hof", {"Error -6"}},
        {"(haus or hof", {"Error -3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixture.search(c.query), c.rows) << c.query;
    }
}

TEST(Search, OneRowPerPageAndTheDocumentRowCarriesItsFirstHit) {
    SearchFixture fixture(collectionOf({{"x", "haus hausboot"}, {"hausboot"}}));
    EXPECT_EQ(fixture.search("haus*"),
              Rows({"D Doc 0", "H 2:2 Start 0", "D Doc 1", "H 3:1 Start 1"}));
    // The items run parallel to the rows, so index 2 is the second document row. The codes count
    // pages from 0: makeCode(2, 1) is the hit shown as 2:2.
    EXPECT_EQ(fixture.last.items[0], makeCode(2, 1));
    EXPECT_EQ(fixture.last.items[2], makeCode(3, 0));
}

TEST(Search, HitRowsAreTitledByTheirSection) {
    DataSetBuilder builder;
    const int doc = builder.addDocument("a.pdf", "Handbuch");
    builder.addContentsEntry(doc, "Kapitel 1", 1, 3);
    builder.addContentsEntry(doc, "Kapitel 2", 1, 6);
    // addWord counts pages from 0 and addContentsEntry from 1. These are pages 1, 3, 5 and 8,
    // against sections that begin on pages 3 and 6, so the hit on page 3 tests the first page of a
    // section.
    for (const uint32_t page : {0u, 2u, 4u, 7u}) {
        builder.addWord(doc, page, "haus");
    }
    builder.addFlatChain("Root");
    SearchFixture fixture(builder);
    // Before the first section the document's own title stands in.
    EXPECT_EQ(fixture.search("haus"), Rows({"D Handbuch", "H 2:1 Handbuch", "H 2:3 Kapitel 1",
                                            "H 2:5 Kapitel 1", "H 2:8 Kapitel 2"}));
}

TEST(Search, GroupFilterLeavesOutDocumentsOfOtherGroups) {
    DataSetBuilder builder;
    for (int d = 0; d < 3; ++d) {
        const int doc = builder.addDocument("d.pdf", "Doc " + std::to_string(d));
        builder.addWord(doc, 0, "haus");
    }
    // The chain puts Doc 0 under G1 and Docs 1 and 2 under G2. Group entries take up places too,
    // which makes the documents numbers 3, 5 and 6 in the hit rows.
    builder.addChainEntry("Root", 1);
    builder.addChainEntry("G1", 2);
    builder.addChainEntry("", 3, 0);
    builder.addChainEntry("G2", 2);
    builder.addChainEntry("", 3, 1);
    builder.addChainEntry("", 3, 2);
    SearchFixture fixture(builder);
    // The filter text has one character for each group in chain order, and "1" lets the group in.
    // Each rebuild replaces the choice before it.
    fixture.filter().rebuild("01", fixture.shards());
    EXPECT_EQ(fixture.search("haus"), Rows({"D Doc 1", "H 5:1 Doc 1", "D Doc 2", "H 6:1 Doc 2"}));
    fixture.filter().rebuild("10", fixture.shards());
    EXPECT_EQ(fixture.search("haus"), Rows({"D Doc 0", "H 3:1 Doc 0"}));
}

TEST(HitSet, MergesLikeSingleInsertions) {
    // Each term's codes as the runs of its words: one ascending run with a repeat (merged in
    // place), two runs, and one unordered run (both sorted first).
    const std::vector<std::pair<std::vector<std::vector<PositionCode>>, TermSign>> terms = {
        {{{10, 10, 20, 30}}, TermSign::None},
        {{{40}, {20}}, TermSign::Excluded},
        {{{50, 10, 40}}, TermSign::Required},
    };
    HitSet merged;
    HitSet single;
    uint32_t bit = 1;
    for (const auto& [runs, sign] : terms) {
        std::vector<CodeRun> codeRuns;
        for (const std::vector<PositionCode>& run : runs) {
            codeRuns.push_back({run.data(), run.size()});
            for (const PositionCode code : run) {
                single.addPosition(code, bit, sign);
            }
        }
        merged.addTermRuns(codeRuns, bit, sign);
        bit <<= 1;
    }
    // The loop below reads five hits from both sets, so a wrong size has to end the test here.
    ASSERT_EQ(merged.size(), 5u);
    ASSERT_EQ(single.size(), 5u);
    // The mask collects the bits 1, 2 and 4 of the terms: code 10 is in the first and third,
    // giving 5. Exclusion lasts: 40 first arrives through the excluded term, and the required term
    // after it neither sets its bit nor makes the hit valid.
    const struct {
        PositionCode code;
        uint32_t mask;
        bool valid;
    } expected[] = {{10, 5, true}, {20, 1, false}, {30, 1, true}, {40, 0, false}, {50, 4, true}};
    for (size_t i = 0; i < 5; ++i) {
        for (const HitSet* set : {&merged, &single}) {
            EXPECT_EQ(set->hits()[i].code, expected[i].code);
            EXPECT_EQ(set->hits()[i].termMask, expected[i].mask);
            EXPECT_EQ(set->hits()[i].valid, expected[i].valid);
        }
    }
}

TEST(HitSet, SortsLargeUnorderedRuns) {
    // Codes of 31 bits sort in three passes, codes of 5 000 documents in two.
    for (const uint32_t range : {2000000000u, 50000000u, 70000u}) {
        std::vector<PositionCode> codes;
        for (uint32_t i = 0; i < 200000; ++i) {
            // The product wraps at 32 bits, which scatters the codes yet gives the same ones on
            // every run. With 200000 codes in a range of 70000, repeats are certain; the copy of
            // the first code makes sure of one in the wider ranges.
            codes.push_back((i * 2654435761u) % range);
        }
        codes.push_back(codes.front());
        std::vector<PositionCode> expected = codes;
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        std::vector<PositionCode> scratch;
        sortUniqueCodes(codes, scratch);
        EXPECT_EQ(codes, expected) << range;
    }
}

TEST(HitSet, MergesManyRunsAscendingAndOnce) {
    // Through the bitmap (codes of 500 documents), sorted (a range far wider than the codes),
    // and through the bitmap again, which must hold none of the first codes any more.
    HitSet hits;
    for (const uint32_t range : {5000000u, 4000000000u, 3000000u}) {
        std::vector<std::vector<PositionCode>> runs(3);
        for (uint32_t i = 0; i < 9000; ++i) {
            runs[i % 3].push_back((i * 2654435761u) % range);
        }
        // This puts one code into two different runs, so repeats have to be dropped across runs
        // and not just within one.
        runs[2].push_back(runs[0].front());
        std::vector<CodeRun> codeRuns;
        std::vector<PositionCode> expected;
        for (const std::vector<PositionCode>& run : runs) {
            codeRuns.push_back({run.data(), run.size()});
            expected.insert(expected.end(), run.begin(), run.end());
        }
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        // The same set serves all three rounds, so anything a round leaves behind would turn up as
        // extra codes in the next.
        hits.clear();
        hits.addTermRuns(codeRuns, 2, TermSign::Required);
        std::vector<PositionCode> found;
        for (const Hit& hit : hits.hits()) {
            found.push_back(hit.code);
            EXPECT_EQ(hit.termMask, 2u);
        }
        EXPECT_EQ(found, expected) << range;
    }
}

// A crafted index: 500 words all pointing at the same million codes, beyond any document a
// sound data set can hold. A term matching every word merges a million codes, not the half a
// billion that its words' runs add up to.
TEST(Search, WordsSharingOneRunOfCodesTakeNoMoreMemoryThanTheirFile) {
    if (!testing::memoryBudgetsHold()) {
        GTEST_SKIP() << "sanitizer builds reserve more address space than any budget";
    }
    constexpr uint32_t kWords = 500;
    constexpr uint32_t kCodes = 1u << 20;
    DataSetBuilder builder;
    const int document = builder.addDocument("a.pdf", "A", 1);
    for (uint32_t w = 0; w < kWords; ++w) {
        builder.addWord(document, 0, "wort" + std::to_string(w));
    }
    builder.addFlatChain("Root");
    DataSetFiles files = builder.build();
    files.re1.assign(size_t{kCodes} * kPositionCodeSize, 0);
    for (uint32_t i = 0; i < kCodes; ++i) {
        // The codes lie between 0x40000000 and 0x7FFFFFFF in no order. The multiplier is odd, so
        // no two of them are equal.
        testing::patchCode(files.re1, i, 0x7FFFFFFFu - (i * 2654435761u) % (1u << 30));
    }
    // Every word record now claims the whole file from its first code. Taken one by one, the runs
    // would hold 500 times 1048576 codes, about 524 million, which exceeds the budget of 256 MiB
    // even at one byte each.
    for (uint32_t record = 0; record < kWords; ++record) {
        testing::patchField(files.idx, record, WordRecord::kFirstPosition, 0);
        testing::patchField(files.idx, record, WordRecord::kPositionCount, kCodes);
    }
    const CollectionShards shards = shardsOf(files);
    // The expected count is worked out before the budgeted part, so this copy and its sorting are
    // not part of the search being measured.
    std::vector<PositionCode> distinct(reinterpret_cast<const PositionCode*>(files.re1.data()),
                                       reinterpret_cast<const PositionCode*>(files.re1.data()) +
                                           kCodes);
    std::sort(distinct.begin(), distinct.end());
    const size_t expectedHits =
        static_cast<size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
    EXPECT_TRUE(testing::finishesWithin(size_t{256} << 20, [&] {
        QueryPipeline query;
        query.parse("wort*");
        // A filter that was never rebuilt leaves no document out, so every distinct code must come
        // back as a hit row.
        const SearchResult result = query.run(shards, GroupFilter(), false);
        if (static_cast<size_t>(result.counts.hitRows) != expectedHits) {
            throw std::logic_error("hits lost");
        }
    }));
}

TEST(SearchPieces, CutsAtBlanksAndTheLastPieceAtQuotes) {
    using Pieces = std::vector<std::string_view>;
    // "ab" is dropped for having fewer than three characters. Only the last piece is cut at
    // quotes, so in the next case "ha"us" keeps its quote because "hof" follows it.
    EXPECT_EQ(searchPieces("haus  ab hof\"bau\"dach"), Pieces({"haus", "hof", "bau", "dach"}));
    EXPECT_EQ(searchPieces("ha\"us hof "), Pieces({"ha\"us", "hof"}));
    EXPECT_EQ(searchPieces(""), Pieces());
}

} // namespace
} // namespace falbrix
