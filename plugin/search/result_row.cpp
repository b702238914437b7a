#include "plugin/search/result_row.h"

#include <cstdio>

namespace falbrix {
namespace {

// Texts of this many documents cost more page faults, one by one, than reading the structure
// files whole: a fault waits about as long as reading 30 kB, a document takes three or four.
constexpr size_t kDocumentsWorthWholeFiles = 32;

} // namespace

RowTexts::RowTexts(CollectionShards shards) : m_shards(std::move(shards)) {
    for (const Shard& shard : m_shards) {
        m_sections.emplace_back(shard.structure);
    }
}

void RowTexts::adviseRows(const ResultRow* rows, size_t count) const {
    std::vector<size_t> documents(m_shards.size(), 0);
    for (const ResultRow* row = rows; row != rows + count; ++row) {
        if (row->kind != RowKind::Document) {
            continue;
        }
        const std::optional<ShardPlace> at = m_shards.document(splitCode(row->itemData).document);
        if (at && ++documents[at->shard] == kDocumentsWorthWholeFiles + 1) {
            m_shards[at->shard].structure.adviseWhole();
        }
    }
}

std::string RowTexts::text(const ResultRow& row) {
    if (row.kind == RowKind::Word) {
        char frequency[8];
        std::snprintf(frequency, sizeof frequency, "%04u ", static_cast<unsigned>(row.frequency));
        return frequency + std::string(m_shards.wordAt(row.wordOffset));
    }
    const SplitCode at = splitCode(row.itemData);
    const std::optional<ShardPlace> document = m_shards.document(at.document);
    if (!document) {
        return {};
    }
    PageSections& sections = m_sections[document->shard];
    if (row.kind == RowKind::Document) {
        return std::string(sections.documentTitle(document->index));
    }
    const std::optional<std::string_view> section = sections.sectionText(document->index, at.page);
    return std::string(section ? *section : sections.documentTitle(document->index));
}

} // namespace falbrix
