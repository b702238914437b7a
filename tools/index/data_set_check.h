// falbrix-index --check: whether a data set is sound, and each fault with its record. The
// navigator trusts its data sets; this is where a damaged one is told apart.
#pragma once

#include "data_set_builder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace falbrix {

struct DataSetFault {
    std::string file;               // "data.re0", ...
    std::optional<uint32_t> record; // the record (or word offset for data.txt) it concerns
    std::string message;
    std::string describe() const; // "data.re0 record 12: ..."
};

// The page count of a document's PDF file from its file name in data.toc, or none when the
// file cannot be read.
using PageCounter = std::function<std::optional<int>(const std::string& fileName)>;

// Checks the word list's order, the word tree's order and reachability, every range against
// its file, the collection chain's layout, each document chain (loops, levels, kinds, page
// order), and every page number against the document's page count.
std::vector<DataSetFault> checkDataSet(const DataSetFiles& files, const PageCounter& pageCount);

} // namespace falbrix
