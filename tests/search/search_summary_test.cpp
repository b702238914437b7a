#include "plugin/search/search_summary.h"

#include "plugin/search/query_error_text.h"
#include "plugin/search/query_parser.h"
#include "plugin/settings/language_files.h"
#include "plugin/settings/system_environment.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

LanguageTable shipped(const char* code) {
    LanguageTable table;
    const SystemEnvironment system;
    EXPECT_EQ(LanguageFiles(SettingsFolder{FALBRIX_LANG_DIR}, system).loadLanguage(code, table), 0);
    return table;
}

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
    EXPECT_EQ(searchSummary(texts, 1, 2), "2 pages in 11 doc %s%n%");
}

TEST(QueryErrorText, EveryCodeHasAMeaningTheShippedEnglishFileSays) {
    const LanguageTable german = shipped("de");
    const LanguageTable english = shipped("en");
    for (const int code : std::initializer_list<int>{
             kTooManyTerms, kNothingToEvaluate, kBracketMismatch, kBracketsWithSigns,
             kTooManyOperators, kMalformedQuery, kShortTerm, kQueryTooLong, -99}) {
        const int number = queryErrorTextNumber(code);
        EXPECT_EQ(english.text(number), queryErrorEnglish(code)) << code;
        EXPECT_FALSE(german.text(number).empty()) << code;
        EXPECT_NE(german.text(number), english.text(number)) << code;
    }
    EXPECT_NE(queryErrorTextNumber(kBracketMismatch), queryErrorTextNumber(kShortTerm));
}

} // namespace
} // namespace falbrix
