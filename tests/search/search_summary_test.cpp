/*
 * Checks the texts that report on a search: the counts in words, the meaning of a query error and
 * the hints on how a query was read. Most expectations are compared with tables loaded from the
 * shipped language files, so a changed wording there fails here just as a changed rule does. No
 * parser or search runs; the counts and parse results come from the case tables, and each parse
 * result has to suit the query beside it.
 */
#include "plugin/search/search_summary.h"

#include "plugin/search/query_error_text.h"
#include "plugin/search/query_parser.h"
#include "plugin/settings/language_files.h"
#include "plugin/settings/system_environment.h"

#include <gtest/gtest.h>

#include <set>

namespace falbrix {
namespace {

// A failed load is recorded by EXPECT and the table is returned all the same, so the calling test
// goes on and may report further mismatches with this one cause.
LanguageTable shipped(const char* code) {
    LanguageTable table;
    const SystemEnvironment system;
    EXPECT_EQ(LanguageFiles(SettingsFolder{FALBRIX_LANG_DIR}, system).loadLanguage(code, table), 0);
    return table;
}

// The order matters: frame, one document, several documents, one page, several pages, nothing
// found. Swapped numbers would still compile.
SummaryTexts summaryTexts(const LanguageTable& table) {
    return {table.text(80), table.text(81), table.text(82),
            table.text(83), table.text(84), table.text(85)};
}

TEST(SearchSummary, CountsReadNaturallyInBothLanguages) {
    struct Case {
        const char* language;
        int documents;
        int pages;
        const char* expected; // Windows-1252
    };
    // Singular and plural are chosen for each count on its own, so 2 documents with 1 page mixes
    // the two.
    const Case cases[] = {
        {"de", 0, 0, "Keine Treffer"},
        {"de", 1, 1, "Gefunden: 1 Dokument, 1 Seite"},
        {"de", 1, 3, "Gefunden: 1 Dokument, 3 Seiten"},
        {"de", 12, 40, "Gefunden: 12 Dokumente, 40 Seiten"},
        {"en", 0, 0, "No matches"},
        {"en", 1, 1, "Found: 1 document, 1 page"},
        {"en", 2, 1, "Found: 2 documents, 1 page"},
        {"en", 100000, 200000, "Found: 100000 documents, 200000 pages"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(searchSummary(summaryTexts(shipped(c.language)), c.documents, c.pages),
                  c.expected)
            << c.language << " " << c.documents << "/" << c.pages;
    }
}

TEST(SearchSummary, TextsAreFilledNotFormatted) {
    // A language file is outside input: "%s" or "%n" in it stay text, and a count never
    // becomes a place for the next one.
    const SummaryTexts texts{"%2 in %1 %s%n%", "%1%1 doc", "%1 docs", "%1 page", "%1 pages", "-"};
    // One document picks "%1%1 doc", which becomes "11 doc"; two pages pick "%1 pages", which
    // becomes "2 pages". The frame then takes the pages at %2 and the documents at %1 and keeps
    // its other percent signs.
    EXPECT_EQ(searchSummary(texts, 1, 2), "2 pages in 11 doc %s%n%");
}

TEST(QueryErrorText, EveryCodeHasAMeaningInBothShippedLanguages) {
    const LanguageTable german = shipped("de");
    const LanguageTable english = shipped("en");
    std::set<int> numbers;
    for (const int code : std::initializer_list<int>{
             kTooManyTerms, kNothingToEvaluate, kBracketMismatch, kBracketsWithSigns,
             kTooManyOperators, kMalformedQuery, kShortTerm, kQueryTooLong, -99}) {
        // -99 has no named constant, yet needs a text number of its own: the set reaches nine only
        // if no two codes share one.
        const int number = queryErrorTextNumber(code);
        numbers.insert(number);
        EXPECT_FALSE(english.text(number).empty()) << code;
        EXPECT_FALSE(german.text(number).empty()) << code;
        EXPECT_NE(german.text(number), english.text(number)) << code;
    }
    EXPECT_EQ(numbers.size(), 9u) << "each code its own meaning";
}

// The hints follow the counts: the words the word form passed over for their length, and
// brackets around a single word, in both shipped languages.
TEST(StatusLine, SaysWhichWordsWereTooShortAndWhatBracketsDid) {
    struct Case {
        const char* language;
        const char* query; // normalised
        int parsed;
        int documents;
        int pages;
        const char* expected; // Windows-1252
    };
    // The parse result selects the form, 1 for words and 2 for Boolean. A short word that occurs
    // twice is named once: "lm regression if lm" reports "lm, if" and takes the plural wording.
    const Case cases[] = {
        {"en", "lm", 1, 0, 0,
         "No matches. Not searched: \"lm\" has fewer than three characters; write \"+lm\" to "
         "find it"},
        {"en", "lm regression if lm", 1, 1, 2,
         "Found: 1 document, 2 pages. Not searched: \"lm, if\" have fewer than three "
         "characters; write \"+lm +if\" to find them"},
        {"de", "lm", 1, 0, 0,
         "Keine Treffer. Nicht gesucht: \"lm\" hat weniger als drei Zeichen; \"+lm\" findet es"},
        {"en", "(hafen)", 1, 0, 0,
         "No matches. Brackets group words only with and, or, not: \"(hafen)\" was looked up "
         "as written, brackets included; write \"hafen\" to find the word"},
        {"de", "(hafen", 1, 0, 0,
         "Keine Treffer. Klammern gruppieren W\xF6rter nur mit und, oder, not: \"(hafen\" "
         "wurde samt Klammern gesucht; \"hafen\" findet das Wort"},
        // Signed, one character, long enough, or the Boolean form: nothing to add.
        {"en", "+lm -xy a hafen", 1, 1, 1, "Found: 1 document, 1 page"},
        {"en", "hafen and garten", 2, 1, 1, "Found: 1 document, 1 page"},
        {"en", "hafen and (garten)", 2, 0, 0, "No matches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(statusLine(statusLineTexts(shipped(c.language)), c.documents, c.pages,
                             searchHints(c.query, c.parsed)),
                  c.expected);
    }
    // A language file without the hint texts shows the counts alone.
    EXPECT_EQ(statusLine({summaryTexts(shipped("en")), {}}, 0, 0, searchHints("lm (x)", 1)),
              "No matches");
}

} // namespace
} // namespace falbrix
