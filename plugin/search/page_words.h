// A drawn page's words as one text, and the words a search can find in it. The hit marking
// looks for the query's terms in this text and falbrix-index indexes its words: one rule for
// both, so that a search finds a word on the pages where the marking finds it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// The page text, built word by word: each word with A-Z made small, "’" and "–" made plain
// ("'" and "-"), "ä" "ö" "ü" "Ä" "Ö" "Ü" "ß" spelt "ae" "oe" "ue" "ae" "oe" "ue" "ss", then one
// blank if it is the last word of its line and one more if a space follows it. Words with
// neither run on into the next one, as they do on the page, and so does a word that ends its
// line with a hyphen, less the hyphen: "Zeilen-" "ende" on two lines read "zeilenende", as the
// reader of the page reads them (and as pdftotext shows them).
class PageTextBuilder {
public:
    // Returns where the word starts in the text. Where the caller knows that the text does not
    // go on after the line (the end of a column or a box), a hyphen there stays with its word:
    // joinsNextLine false. The marking cannot tell, and finds the parts inside the joined word.
    int32_t addWord(std::string_view word, bool lastOnLine, bool followedBySpace,
                    bool joinsNextLine = true);
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// A letter or digit that a query can spell: A-Z, a-z, 0-9 and the Windows-1252 letters that
// the normalisation keeps (accented letters fold to plain ones, umlauts stay).
bool isWordByte(unsigned char byte);

// The words of a page text that a search finds, normalised, in order and with repeats: every
// run of letters and digits of two characters or more, so that "call(arg)", "file.name",
// "Non-Word" and URLs give each of their words, and each piece that joins such runs with
// punctuation ("file.name", "e-mail", "1.1"), so that a query for the whole piece finds it too.
// A piece ends at a blank, at a byte that would end a normalised query (such as "„" or "€"),
// and at a character a query term cannot hold (brackets, operators, quotes, wildcards).
std::vector<std::string> pageTextWords(std::string_view pageText);

} // namespace falbrix
