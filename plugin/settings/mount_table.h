// Reading the mount table (/proc/self/mounts) into the drives of the settings folder search.
#pragma once

#include "plugin/settings/settings_environment.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// The mounts of a table in the /proc/self/mounts format ("device point type options 0 0", with
// octal escapes such as "\040" for a blank), in table order. Pseudo file systems (proc, tmpfs,
// ...), network file systems, optical discs and the block devices that isRemovable reports are
// not localFixed. A mount point that is mounted again keeps its first position and takes
// the kind of its last (visible) mount. Lines that do not have the form are skipped.
std::vector<Mount>
parseMountTable(std::string_view table,
                const std::function<bool(const std::string& device)>& isRemovable);

} // namespace falbrix
