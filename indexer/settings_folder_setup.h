// A settings folder that lists a collection made here holds, besides the list, the language
// files and the language to start in, as falbrix-collection leaves one.
#pragma once

#include "plugin/settings/language_files.h"

#include <filesystem>
#include <string>
#include <vector>

namespace falbrix {

// Copies each language file of languagesFrom whose language the folder does not offer yet and
// whose name is free there (the folder made when missing), so that no language file of the
// user's is replaced or outdone. Unless languageCode is empty, sets the start-up language file's
// "Language"/"Country" to it, every other byte of that file kept, the file made when missing.
// Each file is written anew and renamed into place. Returns whether a file that was missing was
// put there (a language file, the start-up language file). Throws std::runtime_error.
bool prepareSettingsFolder(const std::filesystem::path& folder,
                           const std::filesystem::path& languagesFrom,
                           const std::string& languageCode);

// The languages the folder offers once prepareSettingsFolder has put those of languagesFrom in:
// its own, then each of languagesFrom's that it lacks.
std::vector<LanguageInfo> languagesOncePrepared(const std::filesystem::path& folder,
                                                const std::filesystem::path& languagesFrom);

} // namespace falbrix
