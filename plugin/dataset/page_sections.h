// The section titles of result rows in time linear in the rows: a document's page entries are
// read from its chain once and searched, instead of walking the chain again for every row.
#pragma once

#include "plugin/dataset/structure_file.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace falbrix {

// Gives the same answer as StructureFile::entryForPage, also for entries out of page order.
// Keeps the entries of the document asked for last: rows of one document come together, in
// the result list and in falbrix-search alike, and in page order, so a pass over them moves
// through the entries once.
class PageSections {
public:
    PageSections() = default;
    explicit PageSections(StructureFile structure) : m_structure(structure) {}

    // The selfIndex of the page entry covering the 0-based page, or none.
    std::optional<uint16_t> entryForPage(uint32_t documentIndex, uint32_t page);
    // The text of the record that entryForPage names, read once for each entry.
    std::optional<std::string_view> sectionText(uint32_t documentIndex, uint32_t page);
    // StructureFile::documentTitle, read with the entries: the document row and the hit rows
    // below it read the document's records once between them.
    std::string_view documentTitle(uint32_t documentIndex);

private:
    struct Entry {
        uint16_t reach; // the largest target of this entry and those before it in the chain
        uint16_t target;
        uint16_t selfIndex;
        std::optional<std::string_view> text; // recordText(selfIndex), once asked for
    };
    void select(uint32_t documentIndex) {
        if (m_document != documentIndex) {
            readDocument(documentIndex);
        }
    }
    void readDocument(uint32_t documentIndex);
    Entry* coveringEntry(uint32_t documentIndex, uint32_t page);
    // The index of the first entry whose reach is not below wanted.
    size_t stopFor(uint32_t wanted);

    StructureFile m_structure;
    std::vector<Entry> m_entries;
    std::string_view m_title;
    std::optional<uint32_t> m_document; // whose title and entries are kept
    size_t m_stop = 0;                  // where the last page asked for stopped
    uint32_t m_lastWanted = 0;
};

} // namespace falbrix
