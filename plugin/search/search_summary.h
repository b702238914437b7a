// The search page's status line: how many documents and how many pages the last search found,
// in words of the language file ("Gefunden: 1 Dokument, 3 Seiten"), and what the search did
// otherwise than the query may look (search_hints.h).
#pragma once

#include "plugin/search/search_hints.h"

#include <string>

namespace falbrix {

// Language texts, Windows-1252. In each text "%1" and "%2" stand for the numbers or the parts
// named; the texts are filled by substitution, never used as a format.
struct SummaryTexts {
    std::string found;     // "Gefunden: %1, %2": %1 the documents, %2 the pages
    std::string document;  // "%1 Dokument"
    std::string documents; // "%1 Dokumente"
    std::string page;      // "%1 Seite"
    std::string pages;     // "%1 Seiten"
    std::string nothing;   // "Keine Treffer"
};

struct HintTexts {
    std::string shortWord;  // %1 the word, %2 the word with "+"
    std::string shortWords; // %1 the words, %2 each with "+"
    std::string bracketed;  // %1 the query as searched, %2 without its brackets
};

struct StatusLineTexts {
    SummaryTexts summary;
    HintTexts hints;
};

// The texts of the status line in a language table (a LanguageTable or one alike): 80 to 85 and
// 96 to 98.
template <typename Table> StatusLineTexts statusLineTexts(const Table& language) {
    const auto text = [&](int n) { return std::string(language.text(n)); };
    return {{text(80), text(81), text(82), text(83), text(84), text(85)},
            {text(96), text(97), text(98)}};
}

std::string searchSummary(const SummaryTexts& texts, int documents, int pages);

// The summary, then each hint, joined by ". ". A hint whose text is empty is left out.
std::string statusLine(const StatusLineTexts& texts, int documents, int pages,
                       const SearchHints& hints);

} // namespace falbrix
