#include "result_row.h"

#include <cstdio>

namespace falbrix {

std::string rowText(const ResultRow& row, const StructureFile& structure, const WordIndex& index) {
    return RowTexts(structure, index).text(row);
}

std::string RowTexts::text(const ResultRow& row) {
    const SplitCode at = splitCode(row.itemData);
    switch (row.kind) {
    case RowKind::Document:
        return std::string(m_structure.documentTitle(at.document));
    case RowKind::Hit: {
        const std::optional<uint16_t> entry = m_sections.entryForPage(at.document, at.page);
        return std::string(entry ? m_structure.recordText(*entry)
                                 : m_structure.documentTitle(at.document));
    }
    case RowKind::Word:
        break;
    }
    char frequency[8];
    std::snprintf(frequency, sizeof frequency, "%04u ", static_cast<unsigned>(row.frequency));
    return frequency + std::string(m_index.wordAt(row.wordOffset));
}

} // namespace falbrix
