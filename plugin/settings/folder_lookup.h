// Finding files by names that are matched without regard to case, as on Windows file systems.
#pragma once

#include "plugin/settings/settings_environment.h"

#include <optional>
#include <string>
#include <string_view>

namespace falbrix {

// The path of an existing file below folder whose path components match relativePath
// ("a/b/c.ini") without regard to case. Where several entries match one component, the one
// spelt exactly as asked is tried first, then the others in name order. None when no file
// matches; folder ends in "/".
std::optional<std::string> findFileIgnoringCase(const SettingsEnvironment& environment,
                                                const std::string& folder,
                                                std::string_view relativePath);

} // namespace falbrix
