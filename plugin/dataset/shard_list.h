// The shard list: the file in the data folder of a collection larger than one data set that
// names the further data sets (shards) in sub-folders of the data folder. The data folder's own
// five files hold the first documents; each line of the list adds the next shard:
//
//     shard-2 2
//     shard-3 1
//
// its folder, "shard-" and its 1-based number, and how many records at the start of its
// collection chain continue the headings open at the end of the shard before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

inline constexpr const char* kShardListName = "shards";
// A collection holds at most this many data sets, so that its record numbers stay far below 2^31.
inline constexpr size_t kMostShards = 1024;
// Headings open at once: the levels the trees show.
inline constexpr uint32_t kMostContinuedHeadings = 9;

// "shard-2" for the second data set of the collection.
std::string shardFolderName(size_t number);

// The continued headings of each shard, the data folder's own (with none) first; none, with
// whyNot set, for a list that is not exactly as described.
std::optional<std::vector<uint32_t>> parseShardList(std::string_view text, std::string& whyNot);
// The list for shards with these continued headings (the first shard's, 0, included).
std::string formatShardList(const std::vector<uint32_t>& continuedHeadings);

} // namespace falbrix
