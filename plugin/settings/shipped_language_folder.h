// The language files shipped with Falbrix: installed into PREFIX/share/falbrix/lang/, kept in
// lang/ of the build tree. A settings folder without any language file of its own takes its
// texts from there, and the per-user settings folder the new collection window prepares gets
// copies of them.
#pragma once

#include "plugin/settings/settings_environment.h"

#include <string>
#include <vector>

namespace falbrix {

// Where a module at that path (as the system spells it) finds them, in the order tried: seen
// from an installed module, under whatever prefix it was installed or unpacked; seen from the
// build tree's module; and the folder the build was configured to install them into. Each in
// Windows-1252 and ending in "/".
std::vector<std::string> shippedLanguageCandidates(const std::string& moduleFile);

// The first of the folders that offers a language; empty when none does.
std::string firstLanguageFolder(const std::vector<std::string>& candidates,
                                const SettingsEnvironment& environment);

// The shipped language files of the module (or program) this code is linked into, found from
// where the system loaded it; empty when there are none.
std::string shippedLanguageFolder(const SettingsEnvironment& environment);

} // namespace falbrix
