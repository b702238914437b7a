#include "result_row.h"

#include <cstdio>

namespace falbrix {

std::string rowText(const ResultRow& row, const StructureFile& structure, const WordIndex& index) {
    const SplitCode at = splitCode(row.itemData);
    switch (row.kind) {
    case RowKind::Document:
        return std::string(structure.documentTitle(at.document));
    case RowKind::Hit: {
        const std::optional<uint16_t> entry = structure.entryForPage(at.document, at.page);
        return std::string(entry ? structure.recordText(*entry)
                                 : structure.documentTitle(at.document));
    }
    case RowKind::Word:
        break;
    }
    char frequency[8];
    std::snprintf(frequency, sizeof frequency, "%04u ", static_cast<unsigned>(row.frequency));
    return frequency + std::string(index.wordAt(row.wordOffset));
}

} // namespace falbrix
