#include "index_words.h"

#include "codepage.h"

#include <gtest/gtest.h>

namespace falbrix {
namespace {

struct WordCase {
    const char* finderWord; // UTF-8 here, Windows-1252 for the function
    std::vector<std::string> indexed;
};

class IndexWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(IndexWords, FollowTheMarkingsReadingOfPageText) {
    EXPECT_EQ(indexWords(utf8ToCp1252(GetParam().finderWord)), GetParam().indexed)
        << GetParam().finderWord;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndexWords,
    ::testing::Values(WordCase{"Haus", {"haus"}},
                      // Punctuation around a word goes; inside it stays, as a query keeps it.
                      WordCase{"Haus.", {"haus"}}, WordCase{"(Haus),", {"haus"}},
                      WordCase{"\"Haus\"", {"haus"}}, WordCase{"e-mail", {"e-mail"}},
                      WordCase{"1.1", {"1.1"}},
                      // German quotes fold to the end of a text: they cut, they are not kept.
                      WordCase{"„Straße“", {"strasse"}}, WordCase{"Äpfel,", {"aepfel"}},
                      WordCase{"Übung", {"uebung"}}, WordCase{"Café", {"cafe"}},
                      // The marking reads a right single quote as "'" and an en dash as "-".
                      WordCase{"don’t", {"don't"}}, WordCase{"Nord–Süd", {"nord-sued"}},
                      // A byte that would end a query splits the word; no query reaches past it.
                      WordCase{"10€", {"10"}}, WordCase{"Preis€Wert", {"preis", "wert"}},
                      WordCase{"a§b", {}}, WordCase{"Tab\tStop", {"tab", "stop"}},
                      // One character is never looked up; two are (with a sign).
                      WordCase{"a", {}}, WordCase{"I.", {}}, WordCase{"ab", {"ab"}},
                      WordCase{"ß", {"ss"}}, WordCase{"…", {}}, WordCase{"", {}},
                      WordCase{"--", {}}));

} // namespace
} // namespace falbrix
