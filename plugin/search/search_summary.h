// The search page's status line: how many documents and how many pages the last search found,
// in words of the language file ("Gefunden: 1 Dokument, 3 Seiten").
#pragma once

#include <string>

namespace falbrix {

// Language texts, Windows-1252. In each text "%1" stands for the number or the counted part;
// the texts are filled by substitution, never used as a format.
struct SummaryTexts {
    std::string found;     // "Gefunden: %1, %2": %1 the documents, %2 the pages
    std::string document;  // "%1 Dokument"
    std::string documents; // "%1 Dokumente"
    std::string page;      // "%1 Seite"
    std::string pages;     // "%1 Seiten"
    std::string nothing;   // "Keine Treffer"
};

std::string searchSummary(const SummaryTexts& texts, int documents, int pages);

} // namespace falbrix
