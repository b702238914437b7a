// What keeps a folder from becoming a collection of a given name, found before anything is read
// or written, as falbrix-collection checks it.
#pragma once

#include <filesystem>
#include <string>

namespace falbrix {

enum class FolderFault {
    None,
    NotAFolder,  // missing, or something else than a folder
    NoPdfFiles,  // hidden folders and the data folder are not searched
    NotWritable, // the folder, or its data folder, where the data set goes
};

struct FolderCheck {
    FolderFault fault = FolderFault::None;
    std::filesystem::path folder; // the one at fault: the data folder when it cannot be written
};

FolderCheck checkCollectionFolder(const std::filesystem::path& folder);

// A name (UTF-8) that the collection list holds as it is written and the navigator shows: not
// empty, without blanks around it, line breaks, "[", "]" or "=", and Windows-1252 text.
bool isCollectionName(const std::string& name);

// The folder that the collection list in the settings folder names for a collection of that
// name, without regard to case; empty when it lists none.
std::filesystem::path listedFolder(const std::filesystem::path& settingsFolder,
                                   const std::string& name);

} // namespace falbrix
