/*
 * Answers the settings search from the running system: environment variables, the mount table,
 * sysfs and folder listings. System calls work on the names as the system spells them, and results
 * are converted to Windows-1252 on the way out, so conversion has to come after the last system
 * call that uses a name. Failures show up as an empty string, none or false, not as exceptions of
 * this code's own.
 */
#include "plugin/settings/system_environment.h"

#include "common/text/codepage.h"
#include "plugin/dataset/file_system.h"
#include "plugin/settings/mount_table.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <limits.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace falbrix {
namespace {

// A file that cannot be opened gives an empty text. Reading up to the end suits /proc and sysfs,
// where the reported file size does not tell the length of the content.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct FolderCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// A partition has no "removable" flag of its own; its disk, one level up in sysfs, has.
bool isRemovableDevice(const std::string& device) {
    char resolved[PATH_MAX];
    // Links are resolved first, since sysfs lists a disk under its kernel name: a link to
    // "/dev/sda1" leads to "/sys/class/block/sda1". A source that resolves to no path counts as
    // not removable.
    if (::realpath(device.c_str(), resolved) == nullptr) {
        return false;
    }
    const std::string path(resolved);
    const std::string block = "/sys/class/block/" + path.substr(path.rfind('/') + 1);
    // The device's own flag is tried first, which settles whole disks. For "sda1" that file is
    // absent and reads as empty; the system then follows the sda1 link before applying "..", which
    // ends in the folder of "sda".
    for (const char* flag : {"/removable", "/../removable"}) {
        const std::string text = fileText(block + flag);
        if (!text.empty()) {
            return text.front() == '1';
        }
    }
    return false;
}

} // namespace

std::optional<std::string> SystemEnvironment::variable(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        return name == "ProgramFiles" ? userDataFolder() : std::nullopt;
    }
    return utf8ToCp1252(value);
}

std::optional<std::string> SystemEnvironment::userDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return utf8ToCp1252(dataHome);
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return utf8ToCp1252(std::string(home) + "/.local/share");
    }
    return std::nullopt;
}

std::optional<std::string> SystemEnvironment::perUserSettingsFolder() {
    const std::optional<std::string> data = userDataFolder();
    return data ? std::optional<std::string>(*data + "/Falbrix/") : std::nullopt;
}

std::string SystemEnvironment::workingDirectory() const {
    // Given no buffer, getcwd allocates one with malloc, hence free as the deleter. It returns
    // null on failure, for instance when the directory has been removed.
    std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    return path ? utf8ToCp1252(path.get()) : std::string();
}

std::vector<Mount> SystemEnvironment::mounts() const {
    // The removable check runs inside the parser, on device names not yet converted.
    std::vector<Mount> mounts = parseMountTable(fileText("/proc/self/mounts"), isRemovableDevice);
    for (Mount& mount : mounts) {
        mount.mountPoint = utf8ToCp1252(mount.mountPoint);
    }
    return mounts;
}

std::optional<std::vector<FolderEntry>>
SystemEnvironment::listFolder(const std::string& folder) const {
    const std::string native = nativePath(folder);
    const std::unique_ptr<DIR, FolderCloser> dir(::opendir(native.c_str()));
    if (!dir) {
        return std::nullopt;
    }
    const std::string prefix = native.empty() || native.back() == '/' ? native : native + "/";
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat info {};
        // stat follows links, so a link to a folder counts as a folder; a dangling link stays in
        // the list as a non-folder. It needs the unconverted name.
        const bool isFolder =
            ::stat((prefix + entry->d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        entries.push_back(FolderEntry{utf8ToCp1252(entry->d_name), isFolder});
    }
    return entries;
}

bool SystemEnvironment::fileExists(const std::string& path) const {
    // The qualification selects the free function; the bare name would find this method and
    // recurse without end.
    return falbrix::fileExists(path);
}

} // namespace falbrix
