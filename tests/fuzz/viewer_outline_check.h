// One PDF file through the viewer's outline reader; shared by the fuzz target and the replay of
// its inputs in the ordinary tests.
#pragma once

#include "tests/fuzz/outline_levels_check.h"
#include "tests/fuzz/pdf_input_file.h"
#include "viewer/pdf/pdf_document.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace falbrix {

inline std::string checkViewerOutlineInput(std::string_view bytes) {
    const std::string path = writePdfInput(bytes);
    const std::unique_ptr<pdf::PdfDocument> document =
        pdf::PdfDocument::open(QString::fromStdString(path));
    if (!document) {
        return "";
    }
    const pdf::PdfOutline outline = document->outline();
    // The tree's entries in reading order, walked as the sidebar walks them.
    std::vector<int> levels;
    std::vector<std::pair<const std::vector<pdf::PdfOutlineEntry>*, size_t>> open{
        {&outline.entries, 0}};
    while (!open.empty() && levels.size() <= kMostOutlineEntries) {
        auto& [entries, next] = open.back();
        if (next == entries->size()) {
            open.pop_back();
            continue;
        }
        const pdf::PdfOutlineEntry& entry = (*entries)[next++];
        levels.push_back(static_cast<int>(open.size()));
        if (entry.destination.page < -1 || entry.destination.page >= document->pageCount()) {
            return "an outline entry goes to page " + std::to_string(entry.destination.page);
        }
        if (!entry.children.empty()) {
            open.emplace_back(&entry.children, 0);
        }
    }
    return outlineLevelsProblem(levels);
}

} // namespace falbrix
