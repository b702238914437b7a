// The one normalisation of queries, index words and page words.
#pragma once

#include <string>
#include <string_view>

namespace falbrix {

// Maps each Windows-1252 byte to its normalised byte: lower case, accents folded, the capital
// umlauts to small ones; 0 where the byte ends the text.
class FoldTable {
public:
    static unsigned char fold(unsigned char byte);
};

// Lower case, accents folded, "ä" "ö" "ü" "ß" spelled "ae" "oe" "ue" "ss". The result ends
// at the first byte that folds to zero (tab, line breaks, most symbols above 0x7E).
std::string normalizeText(std::string_view text);

} // namespace falbrix
