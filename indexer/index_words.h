// Which index words a page gives: its words joined into the page text that the hit marking
// searches, and split by the rule the two share (page_words.h), so that a search finds a word
// on exactly the pages where the marking finds it.
#pragma once

#include "indexer/finder_word.h"

#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// The normalised index words of one page's words, in order, with repeats.
std::vector<std::string> indexWords(const std::vector<FinderWord>& pageWords);

// The index words of a text of Windows-1252 bytes read as one line of a page, its blanks
// between the words: "„Straße“, call(arg)" gives "strasse", "call", "arg".
std::vector<std::string> indexWords(std::string_view text);

} // namespace falbrix
