// What the settings folder search and the language listing ask of the system, behind one
// interface so that tests can drive them with a fake system. Every text crossing it (paths,
// names, variables) is Windows-1252, like every other text inside.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace falbrix {

// One mounted file system: the Linux counterpart of a drive.
struct Mount {
    std::string mountPoint; // absolute, without a trailing "/" except for the root itself
    bool localFixed;        // a local, non-removable disk: the "fixed drive" type
};

struct FolderEntry {
    std::string name; // as the file system spells it
    bool isFolder;
};

class SettingsEnvironment {
public:
    virtual ~SettingsEnvironment() = default;

    // The value of an environment variable; none when it is not set.
    virtual std::optional<std::string> variable(const std::string& name) const = 0;

    // The process's working directory; empty when it cannot be told.
    virtual std::string workingDirectory() const = 0;

    // Every mounted file system, in mount table order; only local, non-removable disks are
    // localFixed (not proc, tmpfs and the other pseudo file systems, not network shares).
    virtual std::vector<Mount> mounts() const = 0;

    // The entries of a folder in the order the file system gives them; none when the folder
    // cannot be listed.
    virtual std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) const = 0;

    // A file exists when it opens for reading; a folder does not count.
    virtual bool fileExists(const std::string& path) const = 0;
};

} // namespace falbrix
