// The record a data set keeps of what it was made from, in its data folder beside the five files
// and put in place with them: the options of the run and the path, size and modification time
// of every PDF file the indexer found and of the keyword file beside it. A collection folder
// whose files no longer match it has changed since its data set was made.
#pragma once

#include "indexer/source_folder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

inline constexpr const char* kSourceManifestName = "sources.manifest";

struct SourceStamp {
    std::string relativePath; // from the collection folder, "/" between folders (UTF-8)
    uint64_t size = 0;
    int64_t modified = 0; // nanoseconds since 1970

    bool operator==(const SourceStamp& other) const;
};

struct SourceManifest {
    std::string title; // the collection chain's root heading (UTF-8)
    bool outlineKeywords = false;
    std::vector<SourceStamp> files; // in path order
};

// The PDF files of the scan and the keyword file beside each that has one, as they are now; a
// file that is gone by the time it is looked at is left out.
std::vector<SourceStamp> stampSources(const std::filesystem::path& collectionFolder,
                                      const SourceFolder& scan);

std::string manifestText(const SourceManifest& manifest);
// Nothing when the text is no manifest of this format.
std::optional<SourceManifest> parseManifest(std::string_view text);

struct SourceChanges {
    size_t added = 0;
    size_t removed = 0;
    size_t changed = 0; // of another size or modification time
    bool any() const { return added + removed + changed > 0; }
};

SourceChanges compareSources(const std::vector<SourceStamp>& recorded,
                             const std::vector<SourceStamp>& now);

struct OutOfDate {
    SourceChanges changes;
    SourceManifest recorded; // the options to index it again with
};

// How the collection folder's files differ from what its data set was made from. Nothing when
// they do not, and for the collections that are never to be indexed again: a data set that
// keeps no readable record of its sources (a prepared collection) and a folder that cannot be
// written (a collection on a CD).
std::optional<OutOfDate> outOfDate(const std::filesystem::path& collectionFolder);

} // namespace falbrix
