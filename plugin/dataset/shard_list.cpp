/*
 * Converts the shard list between its text and a vector of continued heading counts, where slot i
 * belongs to shard i + 1 and slot 0 is the data folder's own, which has no line. The lines
 * "shard-2 2" and "shard-3 1" become {0, 2, 1}, and formatShardList gives the same lines back.
 * Parsing accepts shards only in order and without gaps, with a line end after the last one too.
 */
#include "plugin/dataset/shard_list.h"

#include <algorithm>

namespace falbrix {

std::string shardFolderName(size_t number) {
    return "shard-" + std::to_string(number);
}

std::optional<std::vector<uint32_t>> parseShardList(std::string_view text, std::string& whyNot) {
    // Empty text leaves just this slot: a collection of one data set.
    std::vector<uint32_t> continued{0};
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            whyNot = "line " + std::to_string(lineNumber) + " of the shard list has no line end";
            return std::nullopt;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // The data folder's own slot counts too, so the list holds at most 1023 lines.
        if (continued.size() == kMostShards) {
            whyNot = "the shard list names more than " + std::to_string(kMostShards) + " shards";
            return std::nullopt;
        }
        const std::string expected = shardFolderName(continued.size() + 1) + " ";
        // Capped because substr throws when the start lies beyond the end of a short line.
        const std::string_view count = line.substr(std::min(expected.size(), line.size()));
        if (line.substr(0, expected.size()) != expected || count.size() != 1 || count[0] < '0' ||
            static_cast<uint32_t>(count[0] - '0') > kMostContinuedHeadings) {
            whyNot = "line " + std::to_string(lineNumber) + " of the shard list is not \"" +
                     expected + "\" and a count of 0 to " + std::to_string(kMostContinuedHeadings);
            return std::nullopt;
        }
        continued.push_back(static_cast<uint32_t>(count[0] - '0'));
    }
    return continued;
}

std::string formatShardList(const std::vector<uint32_t>& continuedHeadings) {
    std::string text;
    for (size_t shard = 1; shard < continuedHeadings.size(); ++shard) {
        text += shardFolderName(shard + 1) + " " + std::to_string(continuedHeadings[shard]) + "\n";
    }
    return text;
}

} // namespace falbrix
