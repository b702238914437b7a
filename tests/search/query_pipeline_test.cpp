#include "tests/search/search_fixture.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

using Rows = std::vector<std::string>;
using testing::collectionOf;
using testing::SearchFixture;

// Document 2: "bau" and "haus" share page 1; "or" and "and" are index words, so a Boolean
// query searched as the word form would find them. Document 3 holds "Häuser" as the index
// writes it.
DataSetBuilder sample() {
    return collectionOf({{"bau haus", "bau", "hof and or"}, {"haeuser hof", "bau hof dach"}});
}

TEST(QueryPipeline, EachFormSearchesItsOwnText) {
    struct Case {
        const char* query;
        bool expand;
        Rows rows;
    };
    const Case cases[] = {
        // The typed text (Windows-1252) is normalised before it is parsed.
        {"H\xC4USER", false, {"D Doc 1", "H 3:1 Start 1"}},
        // Word form: the normalised query itself, its pieces as terms.
        {"+bau -haus", false, {"D Doc 0", "H 2:2 Start 0", "D Doc 1", "H 3:2 Start 1"}},
        {"+hof -and", false, {"D Doc 1", "H 3:1 Start 1", "H 3:2 Start 1"}}, // a word here
        {"bau hof",
         false,
         {"D Doc 0", "H 2:1 Start 0", "H 2:2 Start 0", "H 2:3 Start 0", "D Doc 1", "H 3:1 Start 1",
          "H 3:2 Start 1"}},
        // Boolean form: the term list with its tree; the operator words are no terms.
        {"bau and haus", false, {"D Doc 0", "H 2:1 Start 0"}},
        {"dach or haus", false, {"D Doc 0", "H 2:1 Start 0", "D Doc 1", "H 3:2 Start 1"}},
        // "and not(" is read as "not(".
        {"hof and not(bau)", false, {"D Doc 0", "H 2:3 Start 0", "D Doc 1", "H 3:1 Start 1"}},
        // Word rows only in the word form.
        {"haus*", true, {"W 0001 haus", "D Doc 0", "H 2:1 Start 0"}},
        {"haus* or dach", true, {"D Doc 0", "H 2:1 Start 0", "D Doc 1", "H 3:2 Start 1"}},
        // Rejected queries reach no search.
        {"(haus or hof", false, {"Error -3"}},
        {"", false, {"Error -2"}},
        {"+haus and (hof)", false, {"Error -4"}},
    };
    SearchFixture fixture(sample());
    for (const Case& c : cases) {
        EXPECT_EQ(fixture.search(c.query, c.expand), c.rows) << c.query;
    }
}

TEST(QueryPipeline, ParseTellsTheFormAndWhatTheSearchWillRead) {
    struct Case {
        const char* query;
        int code;
        const char* queryText;
        const char* terms;
        const char* searchText;
        bool tree;
    };
    const Case cases[] = {
        {"Haus", 1, "haus", "haus ", "haus", false},
        {"+Bau -H\xE4user", 1, "+bau -haeuser", "+bau -haeuser ", "+bau -haeuser", false},
        {"bau UND haus", 2, "bau und haus", "bau haus ", "bau haus ", true},
        {"bau and not(haus or hof)", 3, "bau     not(haus or hof)", "bau haus hof ",
         "bau haus hof ", true},
        {"(haus or hof", -3, "(haus or hof", "haus hof ", "(haus or hof", false},
    };
    for (const Case& c : cases) {
        QueryPipeline query;
        EXPECT_EQ(query.parse(c.query), c.code) << c.query;
        EXPECT_EQ(query.parseResult(), c.code) << c.query;
        EXPECT_EQ(query.queryText(), c.queryText) << c.query;
        EXPECT_EQ(query.termList().text(), c.terms) << c.query;
        EXPECT_EQ(query.searchText(), c.searchText) << c.query;
        EXPECT_EQ(query.tree() != nullptr, c.tree) << c.query;
    }
}

TEST(QueryPipeline, TheSearchLeavesTheQueryItsTermsAndItsTreeToTheCaller) {
    SearchFixture fixture(sample());
    QueryPipeline& query = fixture.query();
    ASSERT_EQ(query.parse("bau or hof"), 2);

    const SearchResult result = fixture.run();
    EXPECT_EQ(result.counts.documentRows, 2);
    EXPECT_EQ(result.counts.hitRows, 5);
    EXPECT_EQ(result.rows.size(), 7u);
    // What the page hands the marking once the rows are shown.
    EXPECT_EQ(query.termList().text(), "bau hof ");
    EXPECT_EQ(query.termList().count(), 2);
    ASSERT_NE(query.tree(), nullptr);
    EXPECT_EQ(query.tree()->describe(), "(1 | 2)");

    // Run again, the same query gives the same rows.
    testing::RecordedRows first(fixture.shards());
    first.record(result);
    testing::RecordedRows again(fixture.shards());
    again.record(fixture.run());
    EXPECT_EQ(again.rows, first.rows);
    EXPECT_EQ(again.counts.documentRows, 2);
    EXPECT_EQ(again.counts.hitRows, 5);
}

TEST(QueryPipeline, ARejectedQueryIsNeverSearchedAndLeavesNothingForTheNext) {
    SearchFixture fixture(sample());
    QueryPipeline& query = fixture.query();
    ASSERT_EQ(query.parse("haus"), 1);
    EXPECT_EQ(query.parse("aa1 aa2 aa3 aa4 aa5 aa6 aa7 aa8 aa9"), kTooManyTerms);
    const SearchResult result = fixture.run();
    EXPECT_TRUE(result.rows.empty()) << "not the query before it either";
    EXPECT_EQ(result.counts.documentRows, 0);
    EXPECT_EQ(result.counts.hitRows, 0);

    EXPECT_EQ(query.parse("haus"), 1);
    EXPECT_EQ(query.termList().text(), "haus ");
    EXPECT_EQ(fixture.search("haus"), (Rows{"D Doc 0", "H 2:1 Start 0"}));
}

TEST(QueryPipeline, OneInstanceServesSearchesOfOtherCollections) {
    SearchFixture first(sample());
    SearchFixture second(collectionOf({{"dach"}, {"haus dach"}}));
    const Rows inFirst{"D Doc 1", "H 3:2 Start 1"};
    const Rows inSecond{"D Doc 0", "H 2:1 Start 0", "D Doc 1", "H 3:1 Start 1"};
    QueryPipeline query;
    for (SearchFixture* fixture : {&first, &second, &first}) {
        testing::RecordedRows rows(fixture->shards());
        ASSERT_EQ(query.parse("dach"), 1);
        rows.record(query.run(fixture->shards(), fixture->filter(), false));
        EXPECT_EQ(rows.rows, fixture == &first ? inFirst : inSecond);
    }
}

} // namespace
} // namespace falbrix
