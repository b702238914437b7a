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
    SearchOutput(Format format, const CollectionShards& shards, std::ostream& rows,
                 std::ostream& status)
        : m_format(format), m_texts(shards), m_rows(rows), m_status(status) {}

    void writeRows(const ResultRow* first, size_t count) override;
    void writeStatus(const std::string& status) override;

    // The pieces of the status line, as the English language file words them.
    static StatusTexts statusTexts() { return {"Found: ", " documents, ", "result pages"}; }

private:
    void writeRow(const ResultRow& row);

    Format m_format;
    RowTexts m_texts;
    std::ostream& m_rows;
    std::ostream& m_status;
};

} // namespace falbrix
