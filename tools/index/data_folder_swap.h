// Puts a new data set in place of a collection's data folder in one step: the five files are
// written into a hidden folder beside it, which then trades places with the data folder. A run
// that is interrupted at any moment leaves either the previous data set or the new one, whole.
#pragma once

#include "data_set_builder.h"

#include <filesystem>

namespace falbrix {

// Throws std::runtime_error or std::filesystem::filesystem_error when the folder cannot be
// written; the previous data set then stays.
WriteSummary replaceDataFolder(const DataSetBuilder& builder,
                               const std::filesystem::path& collectionFolder);

} // namespace falbrix
