// Which index words one word of the viewer's word finder gives: the rule that makes a search
// find a word on exactly the pages where the hit marking finds it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// finderWord is the Windows-1252 text of one word as the viewer's word finder reports it
// (one poppler text box, ligatures decomposed). The word is read the way the hit marking reads
// page text ("’" as "'", "–" as "-"), cut where a byte would end a normalised query (such as
// "„" or "€": no query can reach past it), and each piece loses the punctuation around it:
// "„Straße“," gives "strasse". Pieces of one character are dropped, because no search looks
// them up. The words come back normalised.
std::vector<std::string> indexWords(std::string_view finderWord);
// The same words appended to words: one vector serves every word of a page.
void appendIndexWords(std::string_view finderWord, std::vector<std::string>& words);

} // namespace falbrix
