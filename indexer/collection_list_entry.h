// A collection's section in a settings folder's collection list (Falbrix2.ini): its "Path" set
// to the collection folder, in Windows-1252 as the navigator reads it, written along with the
// data set.
#pragma once

#include "indexer/ini_writer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace falbrix {

// Checked before anything is read or written. Throws std::invalid_argument for a name the list
// cannot hold, std::runtime_error for a collection path the navigator could not open (not
// Windows-1252 text) or a settings folder or collection list that cannot be used.
std::unique_ptr<IniFileUpdate> collectionListEntry(const std::filesystem::path& settingsFolder,
                                                   const std::string& name,
                                                   const std::filesystem::path& collectionFolder);

// The collection folder's path as the entry names it: absolute, without "." and ".." steps (a
// separator at its end stays).
std::string collectionPath(const std::filesystem::path& collectionFolder);

} // namespace falbrix
