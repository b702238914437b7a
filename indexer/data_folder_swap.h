// Puts a new data set in place of a collection's data folder in one step: the five files (and,
// for a collection larger than one data set, each shard's five in a folder of its own and the
// shard list) are written into a hidden folder beside it, each created anew and synced, and the
// folder then trades places with the data folder. A run that is interrupted at any moment
// leaves either the previous data set or the new one, whole, shards and all. The settings
// file's entry follows right after the data set; a run killed between the two renames leaves
// the new data set with the previous settings file.
#pragma once

#include "indexer/staged_change.h"
#include "plugin/dataset/writer/collection_builder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace falbrix {

// The two moves of the swap; tests stand in for the file system with their own.
class FolderMoves {
public:
    virtual ~FolderMoves() = default;
    // Swaps two folders atomically; false with errno set where it cannot (EINVAL, ENOSYS or
    // ENOTSUP: the file system has no such exchange).
    virtual bool exchange(const std::filesystem::path& a, const std::filesystem::path& b) const;
    // rename(2); false with errno set.
    virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to) const;
};

// Throws std::runtime_error when a new data set could not be put in place: the collection
// folder cannot be written, or its data folder's files could not be removed once the new one is
// in place. Called before anything is read, so that such a run stops before its work.
void checkDataFolderReplaceable(const std::filesystem::path& collectionFolder);

// A file of the data folder beside the five (and the shards), written and put in place with
// them.
struct DataFolderFile {
    std::string name;
    std::string bytes;
};

// Throws std::runtime_error or std::filesystem::filesystem_error when the new data set cannot be
// written or put in place; the previous data set then stays where it was. A change made ready
// alongside (the settings file's new bytes) is committed once the new data set is in place;
// when it fails, the previous data set is put back and the new one removed before the failure
// is thrown on, so that a run changes both or neither (only if even the previous data set
// cannot be put back does the new one stay, and the failure says so). Returns a warning when
// the previous data set could not be removed afterwards (the new one is in place all the same),
// else "".
std::string replaceDataFolder(const CollectionFiles& files,
                              const std::filesystem::path& collectionFolder,
                              const FolderMoves& moves = FolderMoves(),
                              StagedChange* alongside = nullptr,
                              const std::vector<DataFolderFile>& besides = {});

} // namespace falbrix
