// Checks what must hold for result rows whatever the data set; shared by the fuzz targets that
// search.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/search/result_row.h"

#include <string>
#include <vector>

namespace falbrix {

// Checks what must hold for the rows of any data set: hits ascending and unique, each
// document row before the hits of its document.
class RowChecker {
public:
    explicit RowChecker(const CollectionShards& shards) : m_texts(shards) {}

    void check(const std::vector<ResultRow>& rows) {
        for (const ResultRow& row : rows) {
            check(row);
        }
    }
    void check(const ResultRow& row) {
        m_texts.text(row); // reads titles and sections like the list showing the row
        if (row.kind == RowKind::Document) {
            ++documentRows;
            currentDocument = splitCode(row.itemData).document;
        } else if (row.kind == RowKind::Hit) {
            ++hitRows;
            if (hitRows > 1 && row.itemData <= lastHit) {
                fault = "hit rows out of order";
            }
            if (splitCode(row.itemData).document != currentDocument) {
                fault = "hit row without its document row";
            }
            lastHit = row.itemData;
        }
    }
    int documentRows = 0;
    int hitRows = 0;
    uint32_t currentDocument = 0;
    PositionCode lastHit = 0;
    std::string fault;

private:
    RowTexts m_texts;
};

} // namespace falbrix
