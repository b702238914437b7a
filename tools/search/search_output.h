// How falbrix-search prints the result list: readable text or tab-separated lines, one line
// per row whatever the texts hold.
#pragma once

#include "plugin/search/result_row.h"

#include <ostream>
#include <vector>

namespace falbrix {

class SearchOutput {
public:
    enum class Format { Text, Tsv };

    // Row texts are read from the collection as the rows arrive.
    SearchOutput(Format format, const CollectionShards& shards, std::ostream& rows)
        : m_format(format), m_texts(shards), m_rows(rows) {}

    void writeRows(const std::vector<ResultRow>& rows);

private:
    void writeRow(const ResultRow& row);

    Format m_format;
    RowTexts m_texts;
    std::ostream& m_rows;
};

} // namespace falbrix
