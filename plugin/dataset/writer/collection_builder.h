// Writes a collection as one data set when its structure fits one, and otherwise as several
// (shards) that the readers take as one collection: each shard a data set of its own holding a
// run of the collection's documents in chain order, its chain led by the headings still open
// where the shard before it ended, and a shard list naming them.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/dataset/writer/data_set_builder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace falbrix {

struct CollectionFiles {
    std::vector<DataSetFiles> dataSets; // the data folder's own first, then the shards in order
    // For each data set, the records at the start of its collection chain that continue the
    // headings of the one before; 0 for the first.
    std::vector<uint32_t> continuedHeadings;
};

// The data sets read in place as the collection's readers take them: for tests and benchmarks
// that hold a collection in memory. The structures read files.re0 themselves.
CollectionShards shardsOf(CollectionFiles& files);
CollectionShards shardsOf(DataSetFiles& files);

class CollectionBuilder {
public:
    // structure describes the documents, their entries and the collection chain, without words.
    // A structure of at most recordLimit records stays one data set, laid out by structure
    // itself; a larger one is split between chain entries, each shard filled up to the limit (the
    // limit is lowered only by tests). Throws std::length_error when a document alone, with the
    // headings above it, needs more records than the limit, when the collection needs more than
    // kMostShards data sets or has more documents than position codes can number, and
    // std::invalid_argument when a structure to be split names a document other than once in
    // its chain or holds words already.
    explicit CollectionBuilder(DataSetBuilder structure,
                               size_t recordLimit = kMostStructureRecords);

    size_t shardCount() const { return m_shards.size(); }
    // DataSetBuilder's, for the documents as numbered in the structure.
    void addWord(int document, uint32_t pageIndex, std::string_view word);
    void addNormalizedWord(int document, uint32_t pageIndex, std::string_view word);

    CollectionFiles build() const;
    WriteSummary summary() const;
    // Writes the data folder: the first data set's five files, each shard's in its folder, and
    // for shards the shard list, last; for tests and benchmarks.
    WriteSummary write(const std::string& dataFolder) const;

private:
    struct Place {
        size_t shard;
        int document; // its number in that shard's builder
    };
    void split(DataSetBuilder& structure, size_t recordLimit);
    const Place& placeOf(int document) const;

    std::vector<DataSetBuilder> m_shards;
    std::vector<uint32_t> m_continuedHeadings;
    std::vector<Place> m_places; // by the structure's document number
};

} // namespace falbrix
