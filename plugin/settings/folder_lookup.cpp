/*
 * Resolves a relative path below a folder one component at a time, matching each against the
 * folder's listing. matchingNames gives the ordered candidates for one component, and
 * findFileIgnoringCase calls itself for the rest of the path. When a candidate folder leads
 * nowhere, the search comes back and tries the next one.
 */
#include "plugin/settings/folder_lookup.h"

#include "common/text/characters.h"

#include <algorithm>

namespace falbrix {
namespace {

// The names in folder that match name, in the order they are tried.
std::vector<std::string> matchingNames(const SettingsEnvironment& environment,
                                       const std::string& folder, std::string_view name,
                                       bool wantFolder) {
    std::vector<std::string> names;
    // A folder that cannot be listed counts as empty, so the search simply finds nothing there.
    for (const FolderEntry& entry :
         environment.listFolder(folder).value_or(std::vector<FolderEntry>{})) {
        if (entry.isFolder == wantFolder && equalsIgnoringCase(entry.name, name)) {
            names.push_back(entry.name);
        }
    }
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        // Asked for "a.ini", the names "A.ini" and "a.ini" come out with "a.ini" first, although
        // "A" sorts before "a".
        return (a == name) != (b == name) ? a == name : a < b;
    });
    return names;
}

} // namespace

std::optional<std::string> findFileIgnoringCase(const SettingsEnvironment& environment,
                                                const std::string& folder,
                                                std::string_view relativePath) {
    const std::size_t slash = relativePath.find('/');
    const bool last = slash == std::string_view::npos;
    // Without a slash the length is npos, which takes the whole text as the component.
    const std::string_view component = relativePath.substr(0, slash);
    for (const std::string& name : matchingNames(environment, folder, component, !last)) {
        if (last) {
            if (environment.fileExists(folder + name)) {
                return folder + name;
            }
        } else if (auto found = findFileIgnoringCase(environment, folder + name + "/",
                                                     relativePath.substr(slash + 1))) {
            return found;
        }
    }
    return std::nullopt;
}

} // namespace falbrix
