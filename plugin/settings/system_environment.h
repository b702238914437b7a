// The settings environment of the running process on Linux.
#pragma once

#include "settings_environment.h"

namespace falbrix {

class SystemEnvironment final : public SettingsEnvironment {
public:
    std::optional<std::string> variable(const std::string& name) const override;
    std::string workingDirectory() const override;
    // From /proc/self/mounts; removable block devices as /sys/class/block reports them.
    std::vector<Mount> mounts() const override;
    std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) const override;
    bool fileExists(const std::string& path) const override;
};

} // namespace falbrix
