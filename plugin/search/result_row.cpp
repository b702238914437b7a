#include "result_row.h"

#include <cstdio>

namespace falbrix {

std::string ResultRow::displayText() const {
    if (kind != RowKind::Word) {
        return std::string(text);
    }
    char frequencyText[8];
    std::snprintf(frequencyText, sizeof frequencyText, "%04u ", static_cast<unsigned>(frequency));
    return frequencyText + std::string(text);
}

} // namespace falbrix
