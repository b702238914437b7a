// An in-memory system for the settings folder search: files and folders by absolute path,
// environment variables, a working directory and a mount table.
#pragma once

#include "plugin/settings/settings_environment.h"

#include <map>
#include <set>

namespace falbrix {

// Folders exist only as parents of added files, and added paths are never removed.
class FakeEnvironment final : public SettingsEnvironment {
public:
    // Adds a file and the folders above it.
    void addFile(const std::string& path) {
        m_files.insert(path);
        // The search starts at 1 to skip the root's slash: /a/b/c.ini adds /a and /a/b, without a
        // trailing slash.
        for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            m_folders.insert(path.substr(0, slash));
        }
    }
    // A file that is listed but does not open for reading.
    void addUnreadableFile(const std::string& path) {
        addFile(path);
        m_unreadable.insert(path);
    }
    void setVariable(const std::string& name, const std::string& value) {
        m_variables[name] = value;
    }
    void setWorkingDirectory(const std::string& path) { m_workingDirectory = path; }
    void addMount(const std::string& mountPoint, bool localFixed) {
        m_mounts.push_back(Mount{mountPoint, localFixed});
    }

    std::optional<std::string> variable(const std::string& name) const override {
        const auto it = m_variables.find(name);
        // An unset variable differs from one set to an empty text. The explicit type is needed
        // because nullopt and a string have no common type.
        return it == m_variables.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::string workingDirectory() const override { return m_workingDirectory; }
    std::vector<Mount> mounts() const override { return m_mounts; }

    std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) const override {
        // The closing slash keeps /ab/x out of the folder /a; an empty name becomes the root.
        std::string prefix = folder;
        if (prefix.empty() || prefix.back() != '/') {
            prefix += '/';
        }
        // The root is let through because addFile never stores it, so it lists as empty, not as
        // missing, when nothing was added.
        if (prefix != "/" && m_folders.count(prefix.substr(0, prefix.size() - 1)) == 0) {
            return std::nullopt;
        }
        std::vector<FolderEntry> entries;
        const auto addChildren = [&](const std::set<std::string>& paths, bool isFolder) {
            for (const std::string& path : paths) {
                // Takes direct children only: under /a/ the file /a/b.ini gives b.ini, while
                // /a/b/c.ini has one more slash and shows up only through the folder b.
                if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
                    path.find('/', prefix.size()) == std::string::npos) {
                    entries.push_back(FolderEntry{path.substr(prefix.size()), isFolder});
                }
            }
        };
        // Files come before folders, each group in the sorted order of its set.
        addChildren(m_files, false);
        addChildren(m_folders, true);
        return entries;
    }

    bool fileExists(const std::string& path) const override {
        return m_files.count(path) != 0 && m_unreadable.count(path) == 0;
    }

private:
    std::set<std::string> m_files;
    std::set<std::string> m_folders;
    std::set<std::string> m_unreadable;
    std::map<std::string, std::string> m_variables;
    std::string m_workingDirectory;
    std::vector<Mount> m_mounts;
};

} // namespace falbrix
