// The settings folder: where the collection list, the language files and the collection
// pictures lie. Found once at start-up.
#pragma once

#include "plugin/settings/settings_environment.h"

#include <string>
#include <string_view>

namespace falbrix {

inline constexpr std::string_view kSettingsFileName = "Falbrix2.ini";

struct SettingsFolder {
    std::string path;                 // always ends in "/"
    bool startFromCollection = false; // found in the working directory: open the navigator at once
    // Where the texts come from while the folder holds no language file at all: the shipped
    // language files' folder (ending in "/"), or empty for none.
    std::string shippedLanguages = {};

    // The path of the file of that name in the folder, matched without regard to case; the
    // name as given when no such file exists (yet).
    std::string file(const SettingsEnvironment& environment, std::string_view name) const;
};

// The candidates, first hit wins:
// 1. the working directory, when it holds the collection list; this sets startFromCollection;
// 2. "programme/falbrix/falbrix2.ini", then "program files/falbrix/falbrix2.ini" below the root
//    of the file system that holds the folder named by "windir", then by "ProgramFiles" (of
//    any kind), then below each local fixed file system in mount table order;
// 3. without a hit, the value of "ProgramFiles" (empty when unset).
// The folder is the hit's "programme" or "program files" folder followed by its "Falbrix"
// folder, or the value of 3 followed by "/Falbrix/". Every name is matched without regard to
// case; the folder is spelt as the file system spells it.
SettingsFolder locateSettingsFolder(const SettingsEnvironment& environment);

} // namespace falbrix
