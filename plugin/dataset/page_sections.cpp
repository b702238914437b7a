#include "plugin/dataset/page_sections.h"

#include <algorithm>

namespace falbrix {

void PageSections::readDocument(uint32_t documentIndex) {
    m_entries.clear();
    m_document = documentIndex;
    m_stop = 0;
    m_lastWanted = 0;
    m_title = {};
    const std::optional<StructureRecord> document = m_structure.structureRecord(documentIndex);
    if (!document) {
        return;
    }
    // The chain begins at the title record.
    m_title = m_structure.recordText(document->first);
    uint16_t reach = 0;
    m_structure.walkChain(document->first, [&](uint32_t, const StructureRecord& r) {
        if (r.isPageEntry()) {
            reach = std::max(reach, r.target);
            Entry& entry = m_entries.emplace_back();
            entry.reach = reach;
            entry.target = r.target;
            entry.selfIndex = r.selfIndex;
        }
        return true;
    });
}

size_t PageSections::stopFor(uint32_t wanted) {
    // The chain walk stops at the first entry whose target is not below the wanted page: the
    // first whose reach is not below it, since reach only grows. Rows come in page order, so
    // the search goes on from the last row's stop; a page before it is searched for.
    if (wanted < m_lastWanted) {
        m_stop = static_cast<size_t>(std::lower_bound(m_entries.begin(), m_entries.begin() + m_stop,
                                                      wanted,
                                                      [](const Entry& entry, uint32_t value) {
                                                          return entry.reach < value;
                                                      }) -
                                     m_entries.begin());
    }
    while (m_stop < m_entries.size() && m_entries[m_stop].reach < wanted) {
        ++m_stop;
    }
    m_lastWanted = wanted;
    return m_stop;
}

PageSections::Entry* PageSections::coveringEntry(uint32_t documentIndex, uint32_t page) {
    select(documentIndex);
    const uint32_t wanted = page + 1; // the file counts pages from 1
    const size_t stop = stopFor(wanted);
    // An equal target is the answer; a greater one, or the end, leaves the entry before it.
    if (stop < m_entries.size() && m_entries[stop].target == wanted) {
        return &m_entries[stop];
    }
    return stop == 0 ? nullptr : &m_entries[stop - 1];
}

std::optional<uint16_t> PageSections::entryForPage(uint32_t documentIndex, uint32_t page) {
    const Entry* entry = coveringEntry(documentIndex, page);
    return entry ? std::optional<uint16_t>(entry->selfIndex) : std::nullopt;
}

std::optional<std::string_view> PageSections::sectionText(uint32_t documentIndex, uint32_t page) {
    Entry* entry = coveringEntry(documentIndex, page);
    if (entry == nullptr) {
        return std::nullopt;
    }
    if (!entry->text) {
        entry->text = m_structure.recordText(entry->selfIndex);
    }
    return entry->text;
}

std::string_view PageSections::documentTitle(uint32_t documentIndex) {
    select(documentIndex);
    return m_title;
}

} // namespace falbrix
