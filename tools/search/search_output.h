// How falbrix-search prints the result list: readable text or tab-separated lines, one line
// per row whatever the texts hold.
#pragma once

#include "plugin/search/result_row.h"
#include "plugin/search/search.h"

#include <ostream>

namespace falbrix {

class SearchOutput : public RowWriter {
public:
    enum class Format { Text, Tsv };

    // Row texts are read from the collection as the rows arrive.
    SearchOutput(Format format, const CollectionShards& shards, std::ostream& rows)
        : m_format(format), m_texts(shards), m_rows(rows) {}

    void writeRows(const ResultRow* first, size_t count) override;
    // falbrix-search prints the navigator's status line (statusLine) instead.
    void writeStatus(const std::string&) override {}

private:
    void writeRow(const ResultRow& row);

    Format m_format;
    RowTexts m_texts;
    std::ostream& m_rows;
};

} // namespace falbrix
