// Lays a DocumentSource out on A5 pages and writes it as a PDF file with cairo, with the
// headings as the PDF's outline and the title in its document information. The layout is
// kept, so tests know which words each page holds.
#pragma once

#include "demo/generator/document_source.h"

#include <string>
#include <vector>

namespace falbrix::demo {

enum class TextStyle { Title, Heading1, Heading2, Heading3, Body, Footer };

struct PlacedLine {
    std::string text; // UTF-8, words separated by single blanks
    TextStyle style;
    double x;
    double baseline;
};

struct OutlineMark {
    std::string title;
    int level; // 1 to 3, at most one below the mark before it
    int page;  // 1-based
    double top;
};

struct LaidOutDocument {
    std::string title;
    std::vector<std::vector<PlacedLine>> pages; // every page ends with its footer line
    std::vector<OutlineMark> outline;
};

LaidOutDocument layOutDocument(const DocumentSource& source);

// Throws std::runtime_error when cairo cannot write the file.
void writePdf(const LaidOutDocument& document, const std::string& path);

} // namespace falbrix::demo
