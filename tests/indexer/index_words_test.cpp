#include "indexer/index_words.h"

#include "common/text/codepage.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

using Words = std::vector<std::string>;

struct WordCase {
    const char* text; // UTF-8 here, Windows-1252 for the function
    Words indexed;
};

class IndexWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(IndexWords, FollowTheMarkingsReadingOfPageText) {
    EXPECT_EQ(indexWords(utf8ToCp1252(GetParam().text)), GetParam().indexed) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndexWords,
    ::testing::Values(
        WordCase{"Haus", {"haus"}},
        // Punctuation around a word goes.
        WordCase{"Haus.", {"haus"}}, WordCase{"(Haus),", {"haus"}}, WordCase{"\"Haus\"", {"haus"}},
        // Each word inside a token is found by itself, and the token as a whole
        // where a query can ask for it.
        WordCase{"e-mail", {"e-mail", "mail"}}, WordCase{"1.1", {"1.1"}},
        WordCase{"file.name", {"file.name", "file", "name"}},
        WordCase{"Non-Word", {"non-word", "non", "word"}},
        WordCase{"foo_bar", {"foo_bar", "foo", "bar"}},
        // Brackets, quotes and wildcards cut: no query term holds them.
        WordCase{"call(arg)", {"call", "arg"}}, WordCase{"(Wort)-Befehle", {"wort", "befehle"}},
        WordCase{"\"a\"b*cd?ef", {"cd", "ef"}},
        WordCase{"https://www.debian.org/doc",
                 {"https://www.debian.org/doc", "https", "www", "debian", "org", "doc"}},
        WordCase{"c++", {}}, WordCase{"a+b", {"a+b"}},
        // German quotes fold to the end of a text: they cut, they are not kept.
        WordCase{"„Straße“", {"strasse"}}, WordCase{"Äpfel,", {"aepfel"}},
        WordCase{"Übung", {"uebung"}}, WordCase{"Café", {"cafe"}}, WordCase{"ÉTÉ", {"ete"}},
        // The marking reads a right single quote as "'" and an en dash as "-".
        WordCase{"don’t", {"don't", "don"}}, WordCase{"Nord–Süd", {"nord-sued", "nord", "sued"}},
        // A byte that would end a query splits the word; no query reaches past it.
        WordCase{"10€", {"10"}}, WordCase{"Preis€Wert", {"preis", "wert"}}, WordCase{"a§b", {}},
        WordCase{"Tab\tStop", {"tab", "stop"}}, WordCase{"Œuvre", {"uvre"}},
        // Blanks part words.
        WordCase{"zwei Worte", {"zwei", "worte"}},
        // One character is never looked up; two are (with a sign).
        WordCase{"a", {}}, WordCase{"I.", {}}, WordCase{"ab", {"ab"}}, WordCase{"ß", {"ss"}},
        WordCase{"…", {}}, WordCase{"", {}}, WordCase{"--", {}}));

// The page's words are read as the marking reads them: words without a blank after them run on
// into the next one, as on the page.
TEST(IndexWords, PageWordsRunOnWhereNoBlankParts) {
    struct Case {
        const char* what;
        std::vector<FinderWord> words;
        Words indexed;
    };
    const Case cases[] = {
        {"a blank after each", {{"Das", true, false}, {"Haus.", false, true}}, {"das", "haus"}},
        {"no blank between", {{"Haus", false, false}, {"boot", true, false}}, {"hausboot"}},
        {"a line end parts", {{"Haus", false, true}, {"boot", false, true}}, {"haus", "boot"}},
        {"punctuation of its own",
         {{"call", false, false}, {"(arg)", true, false}},
         {"call", "arg"}},
        // A word hyphenated at the end of its line is one word again; a dash is no hyphen.
        {"a hyphen at the line end", {{"Bau-", false, true}, {"werk", false, true}}, {"bauwerk"}},
        {"a hyphen inside the line",
         {{"Bau-", true, false}, {"werk", false, true}},
         {"bau", "werk"}},
        {"a dash at the line end",
         {{"Nord\x96", false, true}, {"Sued", false, true}},
         {"nord", "sued"}},
        {"a hyphen ending the page", {{"Bau-", false, true}}, {"bau"}},
        // Where the text ends with the line, a hyphen there breaks no word.
        {"a hyphen where the text ends",
         {{"Bau-", false, true, true}, {"12", false, true}},
         {"bau", "12"}},
        {"no words", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(indexWords(c.words), c.indexed) << c.what;
    }
}

} // namespace
} // namespace falbrix
