// The progress bar falbrix-index draws on a terminal while it reads pages; silent when the
// output is no terminal.
#pragma once

#include "indexer/collection_indexer.h"

#include <cstdio>
#include <string>

namespace falbrix {

class TerminalProgress : public IndexProgress {
public:
    explicit TerminalProgress(std::FILE* out);
    ~TerminalProgress() override;

    void pageDone(size_t pagesDone, size_t pagesTotal, const std::string& file) override;

    // The bar's line for these counts, as drawn (without the carriage return).
    static std::string barLine(size_t pagesDone, size_t pagesTotal, const std::string& file);

private:
    std::FILE* m_out;
    bool m_enabled;
    std::string m_drawn;
};

} // namespace falbrix
