// Files written so that a crash or a planted link cannot leave a half-written or misdirected
// file where a reader looks: each is created anew (never through an existing name or link),
// synced to the disk, and only then renamed into place.
#pragma once

#include <filesystem>
#include <string_view>

namespace falbrix {

// Creates the file name inside the open folder and writes bytes into it, synced. Throws
// std::runtime_error when the name exists already (also as a link) or the write fails.
void writeNewFile(int folderDescriptor, const char* name, std::string_view bytes);

// Writes bytes to a new hidden file of a unique name in folder, synced, readable by everyone
// (0644); returns its path. Throws std::runtime_error.
std::filesystem::path writeTemporaryFile(const std::filesystem::path& folder, std::string_view name,
                                         std::string_view bytes);

// Removes the regular files that writeTemporaryFile made for name in folder and that were last
// written before `before`: what runs killed before their rename left. Nothing else is touched.
void removeTemporaryFilesOlderThan(const std::filesystem::path& folder, std::string_view name,
                                   std::filesystem::file_time_type before);

// Makes the folder's entries (files created, renamed or removed in it) last on the disk.
// Throws std::runtime_error.
void syncFolder(const std::filesystem::path& folder);

} // namespace falbrix
