// How falbrix-search prints the result list: readable text or tab-separated lines.
#pragma once

#include "result_row.h"
#include "search.h"

#include <ostream>

namespace falbrix {

class SearchOutput : public RowWriter {
public:
    enum class Format { Text, Tsv };

    SearchOutput(Format format, std::ostream& rows, std::ostream& status)
        : m_format(format), m_rows(rows), m_status(status) {}

    void writeRow(const ResultRow& row) override;
    void writeStatus(const std::string& status) override;

    // The pieces of the status line, as the English language file words them.
    static StatusTexts statusTexts() { return {"Found: ", " documents, ", "result pages"}; }

private:
    Format m_format;
    std::ostream& m_rows;
    std::ostream& m_status;
};

} // namespace falbrix
