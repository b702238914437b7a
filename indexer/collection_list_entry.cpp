/*
 * Builds the pending change of one INI value, a collection's path under its name. The path and the
 * settings folder are checked first; the IniFileUpdate made last reads the file, and its staging
 * and commit are left to the caller.
 */
#include "indexer/collection_list_entry.h"

#include "common/text/codepage.h"
#include "plugin/settings/settings_folder.h"

#include <stdexcept>

namespace falbrix {
namespace fs = std::filesystem;

// The clean-up is lexical, so links are not resolved: "/a/link/../b" becomes "/a/b" even where
// link points elsewhere.
std::string collectionPath(const fs::path& collectionFolder) {
    return fs::absolute(collectionFolder).lexically_normal().string();
}

std::unique_ptr<IniFileUpdate> collectionListEntry(const fs::path& settingsFolder,
                                                   const std::string& name,
                                                   const fs::path& collectionFolder) {
    // The navigator keeps paths in Windows-1252 and turns them into UTF-8 names to open them.
    const std::string path = collectionPath(collectionFolder);
    if (!fitsWindows1252(path)) {
        throw std::runtime_error("the path " + path +
                                 " holds characters that Windows-1252 lacks: the navigator "
                                 "could not open the collection; move or rename it");
    }
    // A settings folder that does not exist passes, since IniFileUpdate makes it.
    if (fs::exists(settingsFolder) && !fs::is_directory(settingsFolder)) {
        throw std::runtime_error("the settings folder " + settingsFolder.string() +
                                 " is not a folder");
    }
    return std::make_unique<IniFileUpdate>(
        (settingsFolder / std::string(kSettingsFileName)).string(), utf8ToCp1252(name), "Path",
        utf8ToCp1252(path));
}

} // namespace falbrix
