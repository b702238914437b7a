#include "plugin/search/result_row.h"

#include <cstdio>

namespace falbrix {
namespace {

// Texts of this many documents cost more page faults, one by one, than reading the structure
// files whole: a fault waits about as long as reading 30 kB, a document takes three or four.
constexpr size_t kDocumentsWorthWholeFiles = 32;

} // namespace

void RowTexts::adviseRows(const ResultRow* rows, size_t count) const {
    size_t documents = 0;
    for (const ResultRow* row = rows; row != rows + count; ++row) {
        documents += row->kind == RowKind::Document;
        if (documents > kDocumentsWorthWholeFiles) {
            m_structure.adviseWhole();
            return;
        }
    }
}

std::string RowTexts::text(const ResultRow& row) {
    const SplitCode at = splitCode(row.itemData);
    switch (row.kind) {
    case RowKind::Document:
        return std::string(m_sections.documentTitle(at.document));
    case RowKind::Hit: {
        const std::optional<std::string_view> section =
            m_sections.sectionText(at.document, at.page);
        return std::string(section ? *section : m_sections.documentTitle(at.document));
    }
    case RowKind::Word:
        break;
    }
    char frequency[8];
    std::snprintf(frequency, sizeof frequency, "%04u ", static_cast<unsigned>(row.frequency));
    return frequency + std::string(m_index.wordAt(row.wordOffset));
}

} // namespace falbrix
