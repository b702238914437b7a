// A PDF file as falbrix-index reads it, through poppler: page count, title, outline and the
// words of each page as the viewer's word finder splits them. The only place of the indexer
// that sees a poppler type.
#pragma once

#include "common/outline/outline_walk.h"
#include "indexer/finder_word.h"

#include <memory>
#include <string>
#include <vector>

namespace falbrix {

struct PdfOutlineEntry {
    std::string title; // Windows-1252
    int level;         // 1 for the outline's top entries
    int page;          // 1-based; 0 when the entry leads to no page of this file
};

struct PdfOutline {
    std::vector<PdfOutlineEntry> entries;
    OutlineCut cut; // what was left out, the outline being too deep or too large
};

class PdfReader {
public:
    // Nullptr when the file cannot be read; whyNot then says why ("encrypted", "not a readable
    // PDF file (poppler: Couldn't read xref table)").
    static std::unique_ptr<PdfReader> open(const std::string& path, std::string& whyNot);
    // Readers take poppler's lines for their reasons; this gives them back to poppler's own
    // output, for a process that goes on without the indexer's code (the viewer unloading the
    // plug-in). Call it when no reader is open; a reader opened later takes them again.
    static void givePopplerLinesBack();
    ~PdfReader();

    int pageCount() const;
    // The document information's title (Windows-1252, blanks for line breaks); may be empty.
    std::string title() const;
    // The bookmarks in order, each followed by the entries below it, within the limits of
    // walkOutline.
    PdfOutline outline() const;
    // The page's text boxes, each as one Windows-1252 word with its space bits: the word
    // finder's split and conversion. page is 0-based; a page poppler cannot parse has no words.
    std::vector<FinderWord> pageWords(int page) const;
    // poppler's own plain text of the page (UTF-8), to compare with.
    std::string pageText(int page) const;
    // What poppler found damaged in the file while this reader read it ("Couldn't find trailer
    // dictionary; ..."; its first few reasons), empty when nothing. poppler's own lines never
    // reach the terminal: they are kept here, for the reader whose call made them.
    std::string damage() const;

private:
    class CoreDocument;
    struct Backend;
    explicit PdfReader(std::unique_ptr<Backend> backend);

    std::unique_ptr<Backend> m_backend;
};

} // namespace falbrix
