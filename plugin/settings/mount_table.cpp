/*
 * Turns mount table text into a list of mount points, each flagged as a fixed local file system or
 * not. parseMountTable takes one line at a time, splits it with fields, undoes the escapes and
 * sets the flag from the type lists and the isRemovable callback. A later line for a known mount
 * point changes that entry's flag but not its place in the list.
 */
#include "plugin/settings/mount_table.h"

#include <algorithm>
#include <array>

namespace falbrix {
namespace {

constexpr std::array<std::string_view, 25> kPseudoTypes = {
    "autofs",     "binfmt_misc",     "bpf",       "cgroup",   "cgroup2",
    "configfs",   "debugfs",         "devpts",    "devtmpfs", "efivarfs",
    "fusectl",    "fuse.gvfsd-fuse", "hugetlbfs", "mqueue",   "nsfs",
    "proc",       "pstore",          "ramfs",     "rootfs",   "rpc_pipefs",
    "securityfs", "selinuxfs",       "sysfs",     "tmpfs",    "tracefs"};

constexpr std::array<std::string_view, 15> kNetworkTypes = {
    "9p",          "afs",        "ceph",      "cifs",   "davfs", "fuse.davfs2", "fuse.glusterfs",
    "fuse.rclone", "fuse.sshfs", "glusterfs", "lustre", "ncpfs", "nfs",         "nfs4",
    "smb3"};

constexpr std::array<std::string_view, 2> kOpticalTypes = {"iso9660", "udf"};

template <std::size_t N>
bool isOneOf(std::string_view type, const std::array<std::string_view, N>& types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Undoes the kernel's octal escapes ("\040" is a blank).
std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // All three digits must lie inside the field; otherwise the backslash is copied like any
        // other character.
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            // For "\040" this gives 0 + 4 * 8 + 0 = 32.
            text += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while ((pos = line.find_first_not_of(" \t", pos)) != std::string_view::npos) {
        const std::size_t end = line.find_first_of(" \t", pos);
        // For the last field end is npos; the length then exceeds what is left, substr takes the
        // rest, and the next search from npos ends the loop.
        parts.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return parts;
}

} // namespace

std::vector<Mount>
parseMountTable(std::string_view table,
                const std::function<bool(const std::string& device)>& isRemovable) {
    std::vector<Mount> mounts;
    while (!table.empty()) {
        const std::size_t lineEnd = table.find('\n');
        // Splitting comes before unescaping, so that an escaped blank in a mount point does not
        // cut the field in two.
        const std::vector<std::string_view> parts = fields(table.substr(0, lineEnd));
        table.remove_prefix(lineEnd == std::string_view::npos ? table.size() : lineEnd + 1);
        // Lines with fewer than three fields, or whose second field is not an absolute path, name
        // no usable mount point.
        if (parts.size() < 3 || parts[1].empty() || parts[1].front() != '/') {
            continue;
        }
        const std::string_view type = parts[2];
        const std::string device = unescaped(parts[0]);
        // isRemovable is asked only about devices under "/dev/", and not for the optical types,
        // which count as removable anyway.
        const bool removable =
            isOneOf(type, kOpticalTypes) || (device.rfind("/dev/", 0) == 0 && isRemovable(device));
        // A type in none of the lists counts as local: "ext4" on "/dev/sda1" is flagged fixed if
        // isRemovable returns false. A further network or pseudo type therefore has to be added to
        // its list.
        Mount mount{unescaped(parts[1]),
                    !removable && !isOneOf(type, kPseudoTypes) && !isOneOf(type, kNetworkTypes)};
        auto known = std::find_if(mounts.begin(), mounts.end(),
                                  [&](const Mount& m) { return m.mountPoint == mount.mountPoint; });
        if (known == mounts.end()) {
            mounts.push_back(std::move(mount));
        } else {
            // A later mount covers the earlier one at the same point, so its flag is the one that
            // holds.
            known->localFixed = mount.localFixed;
        }
    }
    return mounts;
}

} // namespace falbrix
