// A settings folder that lists a collection made here holds, besides the list, the language
// files and the language to start in, as falbrix-collection leaves one.
#pragma once

#include <filesystem>
#include <string>

namespace falbrix {

// Copies each language file of languagesFrom that the folder lacks (made when missing) and,
// unless languageCode is empty, sets the start-up language file's "Language"/"Country" to it,
// every other byte of that file kept. Each file is written anew and renamed into place. Throws
// std::runtime_error.
void prepareSettingsFolder(const std::filesystem::path& folder,
                           const std::filesystem::path& languagesFrom,
                           const std::string& languageCode);

} // namespace falbrix
