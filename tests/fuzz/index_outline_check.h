// One PDF file through falbrix-index's outline reader and the contents it makes of it; shared
// by the fuzz target and the replay of its inputs in the ordinary tests.
#pragma once

#include "indexer/outline_contents.h"
#include "indexer/pdf_reader.h"
#include "tests/fuzz/outline_levels_check.h"
#include "tests/fuzz/pdf_input_file.h"

#include <memory>
#include <string>
#include <string_view>

namespace falbrix {

inline std::string checkIndexOutlineInput(std::string_view bytes) {
    const std::string path = writePdfInput(bytes);
    std::string whyNot;
    const std::unique_ptr<PdfReader> reader = PdfReader::open(path, whyNot);
    if (!reader) {
        return "";
    }
    const int pageCount = reader->pageCount();
    const PdfOutline outline = reader->outline();
    std::vector<int> levels;
    for (const PdfOutlineEntry& entry : outline.entries) {
        if (entry.page < 0 || entry.page > pageCount) {
            return "an outline entry leads to page " + std::to_string(entry.page) + " of " +
                   std::to_string(pageCount);
        }
        levels.push_back(entry.level);
    }
    if (std::string problem = outlineLevelsProblem(levels); !problem.empty()) {
        return problem;
    }
    // The contents keep the trees' nine levels and page order, within the document.
    uint16_t previousPage = 1;
    int previousLevel = 0;
    for (const ContentsLine& line : outlineContents(outline.entries, pageCount).lines) {
        if (line.level < 1 || line.level > 9 || line.level > previousLevel + 1 || line.page < 1 ||
            line.page > pageCount || line.page < previousPage) {
            return "a contents line breaks the trees' rules";
        }
        previousPage = line.page;
        previousLevel = line.level;
    }
    return "";
}

} // namespace falbrix
