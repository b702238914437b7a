#include "plugin/dataset/writer/word_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace falbrix {
namespace {

TEST(WordTable, NumbersWordsInTheOrderFirstMet) {
    WordTable table;
    EXPECT_EQ(table.size(), 0u);
    // Words that share a beginning, an empty one, and one with a zero byte inside are all
    // words of their own.
    const std::vector<std::string> words = {"haus", "hau", "hausen", "", std::string("ha\0s", 4),
                                            "ha"};
    for (uint32_t n = 0; n < words.size(); ++n) {
        EXPECT_EQ(table.numberOf(words[n]), n) << words[n];
    }
    for (uint32_t n = 0; n < words.size(); ++n) {
        EXPECT_EQ(table.numberOf(words[n]), n) << "met again: " << words[n];
        EXPECT_EQ(table.word(n), words[n]);
    }
    EXPECT_EQ(table.size(), words.size());
}

TEST(WordTable, KeepsEveryWordWhileItGrows) {
    WordTable table;
    std::vector<std::string> words;
    for (uint32_t i = 0; i < 100000; ++i) {
        words.push_back("w" + std::to_string(i * 2654435761u));
        ASSERT_EQ(table.numberOf(words.back()), i);
    }
    for (uint32_t i = 0; i < words.size(); ++i) {
        ASSERT_EQ(table.numberOf(words[i]), i) << words[i];
        ASSERT_EQ(table.word(i), words[i]);
    }
    EXPECT_EQ(table.size(), words.size());
}

} // namespace
} // namespace falbrix
