// An in-memory system for the settings folder search: files and folders by absolute path,
// environment variables, a working directory and a mount table.
#pragma once

#include "settings_environment.h"

#include <map>
#include <set>

namespace falbrix {

class FakeEnvironment final : public SettingsEnvironment {
public:
    // Adds a file and the folders above it.
    void addFile(const std::string& path) {
        files_.insert(path);
        for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            folders_.insert(path.substr(0, slash));
        }
    }
    // A file that is listed but does not open for reading.
    void addUnreadableFile(const std::string& path) {
        addFile(path);
        unreadable_.insert(path);
    }
    void setVariable(const std::string& name, const std::string& value) {
        variables_[name] = value;
    }
    void setWorkingDirectory(const std::string& path) { workingDirectory_ = path; }
    void addMount(const std::string& mountPoint, bool localFixed) {
        mounts_.push_back(Mount{mountPoint, localFixed});
    }

    std::optional<std::string> variable(const std::string& name) const override {
        const auto it = variables_.find(name);
        return it == variables_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::string workingDirectory() const override { return workingDirectory_; }
    std::vector<Mount> mounts() const override { return mounts_; }

    std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) const override {
        std::string prefix = folder;
        if (prefix.empty() || prefix.back() != '/') {
            prefix += '/';
        }
        if (prefix != "/" && folders_.count(prefix.substr(0, prefix.size() - 1)) == 0) {
            return std::nullopt;
        }
        std::vector<FolderEntry> entries;
        const auto addChildren = [&](const std::set<std::string>& paths, bool isFolder) {
            for (const std::string& path : paths) {
                if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
                    path.find('/', prefix.size()) == std::string::npos) {
                    entries.push_back(FolderEntry{path.substr(prefix.size()), isFolder});
                }
            }
        };
        addChildren(files_, false);
        addChildren(folders_, true);
        return entries;
    }

    bool fileExists(const std::string& path) const override {
        return files_.count(path) != 0 && unreadable_.count(path) == 0;
    }

private:
    std::set<std::string> files_;
    std::set<std::string> folders_;
    std::set<std::string> unreadable_;
    std::map<std::string, std::string> variables_;
    std::string workingDirectory_;
    std::vector<Mount> mounts_;
};

} // namespace falbrix
