// The settings environment of the running process on Linux.
#pragma once

#include "plugin/settings/settings_environment.h"

namespace falbrix {

class SystemEnvironment final : public SettingsEnvironment {
public:
    // Linux sets no "ProgramFiles": the user's data folder stands in for it, so that without a
    // settings folder elsewhere the navigator reads the per-user one, <data folder>/Falbrix/.
    std::optional<std::string> variable(const std::string& name) const override;
    // $XDG_DATA_HOME, else $HOME/.local/share (each only when absolute); none without either.
    static std::optional<std::string> userDataFolder();
    // The per-user settings folder, <data folder>/Falbrix/, where collections made without a
    // terminal (and by falbrix-collection) are listed; none without a data folder.
    static std::optional<std::string> perUserSettingsFolder();
    std::string workingDirectory() const override;
    // From /proc/self/mounts; removable block devices as /sys/class/block reports them.
    std::vector<Mount> mounts() const override;
    std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) const override;
    bool fileExists(const std::string& path) const override;
};

} // namespace falbrix
