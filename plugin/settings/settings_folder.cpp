/*
 * Looks for the collection list in the working directory, then in the program folders below a
 * series of file system roots, and makes a settings folder of the first hit. The environment's
 * variables and mount table supply the roots, and the file lookups go through
 * findFileIgnoringCase. Without a hit the result is a path put together from "ProgramFiles", which
 * nothing here checks for existence.
 */
#include "plugin/settings/settings_folder.h"

#include "plugin/settings/folder_lookup.h"

#include <array>
#include <optional>

namespace falbrix {
namespace {

constexpr std::array<std::string_view, 2> kProgramFilesTails = {
    "programme/falbrix/falbrix2.ini", "program files/falbrix/falbrix2.ini"};

// An empty path becomes "/". A closing backslash counts as a separator too, so nothing is added
// after it.
std::string withTrailingSlash(std::string path) {
    if (path.empty() || (path.back() != '/' && path.back() != '\\')) {
        path += '/';
    }
    return path;
}

// The character after the prefix must end a path component: "/mnt/data" holds "/mnt/data/x" but
// not "/mnt/database". The root needs its own case because its "/" is already the separator.
bool holds(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/") {
        return true;
    }
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The Linux counterpart of a path's drive: the innermost mount that holds it.
std::optional<std::string> rootHolding(const std::vector<Mount>& mounts, const std::string& path) {
    // A relative value or one in the "C:\Windows" style lies on no mount, so the caller goes on to
    // its next source.
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    const Mount* innermost = nullptr;
    for (const Mount& mount : mounts) {
        // Of the mounts that hold the path, the longest mount point is the most deeply nested: for
        // "/home/u/x", "/home" wins over "/".
        if (holds(mount.mountPoint, path) &&
            (innermost == nullptr || mount.mountPoint.size() > innermost->mountPoint.size())) {
            innermost = &mount;
        }
    }
    if (innermost == nullptr) {
        return std::nullopt;
    }
    return withTrailingSlash(innermost->mountPoint);
}

std::optional<std::string> findBelowRoot(const SettingsEnvironment& environment,
                                         const std::string& root) {
    for (std::string_view tail : kProgramFilesTails) {
        if (auto found = findFileIgnoringCase(environment, root, tail)) {
            return found;
        }
    }
    return std::nullopt;
}

// The roots named by variables come first and are taken whatever their localFixed says; that flag
// limits just the later walk over the table. A root may therefore be searched twice.
std::optional<std::string> findInProgramFiles(const SettingsEnvironment& environment) {
    const std::vector<Mount> mounts = environment.mounts();
    for (const char* variable : {"windir", "ProgramFiles"}) {
        const std::optional<std::string> value = environment.variable(variable);
        const std::optional<std::string> root = value ? rootHolding(mounts, *value) : std::nullopt;
        if (root) {
            if (auto found = findBelowRoot(environment, *root)) {
                return found;
            }
        }
    }
    for (const Mount& mount : mounts) {
        if (mount.localFixed) {
            if (auto found = findBelowRoot(environment, withTrailingSlash(mount.mountPoint))) {
                return found;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::string SettingsFolder::file(const SettingsEnvironment& environment,
                                 std::string_view name) const {
    return findFileIgnoringCase(environment, path, name).value_or(path + std::string(name));
}

SettingsFolder locateSettingsFolder(const SettingsEnvironment& environment) {
    const std::string workingDirectory = environment.workingDirectory();
    if (!workingDirectory.empty()) {
        const std::string candidate = withTrailingSlash(workingDirectory);
        if (findFileIgnoringCase(environment, candidate, kSettingsFileName)) {
            return SettingsFolder{candidate, true};
        }
    }
    if (const std::optional<std::string> found = findInProgramFiles(environment)) {
        // Cutting behind the last "/" leaves the folder: "/mnt/c/Program
        // Files/Falbrix/Falbrix2.ini" gives "/mnt/c/Program Files/Falbrix/".
        return SettingsFolder{found->substr(0, found->rfind('/') + 1), false};
    }
    return SettingsFolder{environment.variable("ProgramFiles").value_or("") + "/Falbrix/", false};
}

} // namespace falbrix
