/*
 * Checks a folder, a name and the settings' list before a collection is made. The folder checks go
 * from the cheapest to the later ones, and the first fault found is the one returned.
 */
#include "indexer/collection_folder_check.h"

#include "common/text/codepage.h"
#include "indexer/ini_writer.h"
#include "indexer/source_folder.h"
#include "plugin/settings/ini_file.h"
#include "plugin/settings/settings_folder.h"

#include <unistd.h>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

// Making or renaming entries in a folder takes the search permission as well as the write
// permission.
bool writable(const fs::path& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

FolderCheck checkCollectionFolder(const fs::path& folder) {
    std::error_code unknown;
    // With an error code, a path that cannot be examined counts as no folder instead of throwing.
    if (folder.empty() || !fs::is_directory(folder, unknown)) {
        return {FolderFault::NotAFolder, folder};
    }
    try {
        if (scanSourceFolder(folder).documentCount() == 0) {
            return {FolderFault::NoPdfFiles, folder};
        }
    } catch (const fs::filesystem_error&) {
        return {FolderFault::NoPdfFiles, folder}; // a folder that cannot be read shows none
    }
    if (!writable(folder)) {
        return {FolderFault::NotWritable, folder};
    }
    const fs::path data = folder / "data";
    // A missing data folder passes, and so does a link, since symlink_status does not follow it.
    if (fs::is_directory(fs::symlink_status(data, unknown)) && !writable(data)) {
        return {FolderFault::NotWritable, data};
    }
    return {};
}

bool isCollectionName(const std::string& name) {
    // The fit is tested first, so only text that Windows-1252 can hold reaches the conversion.
    return fitsWindows1252(name) && name.find_first_of("[]=") == std::string::npos &&
           isIniSectionName(utf8ToCp1252(name));
}

fs::path listedFolder(const fs::path& settingsFolder, const std::string& name) {
    // The reader takes Windows-1252 paths, as the navigator keeps them.
    const IniFile list = IniFile::load(
        utf8ToCp1252((settingsFolder / std::string(kSettingsFileName)).string()), std::cerr);
    return cp1252ToUtf8(list.value(utf8ToCp1252(name), "Path"));
}

} // namespace falbrix
