// The data of the open collection: the data set in its data folder and, for a collection larger
// than one data set, the shards its shard list names, mapped and closed as one. Readers take
// the collection through shards(), which hides how many data sets hold it.
#pragma once

#include "plugin/dataset/byte_view.h"
#include "plugin/dataset/collection_shards.h"
#include "plugin/dataset/data_set.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace falbrix {

class CollectionData {
public:
    // Mapping failures are written to diagnostics (standard output for the navigator).
    explicit CollectionData(std::ostream& diagnostics = std::cout) : m_diagnostics(diagnostics) {}
    CollectionData(const CollectionData&) = delete;
    CollectionData& operator=(const CollectionData&) = delete;

    void setDataFolder(std::string folder) { m_dataFolder = std::move(folder); }
    const std::string& dataFolder() const { return m_dataFolder; }

    // Maps every data set of the collection, closing what was open first: the data folder's own
    // and each shard the shard list names, all from the one data folder found at the path, also
    // while falbrix-index puts a new one in place. 1 on success; -1 when a data set fails to
    // open or the shard list cannot be read, and then nothing stays mapped.
    int open();
    // Why the last open failed, naming the file: "shard-2/data.re1 does not exist".
    const std::string& openFailure() const { return m_openFailure; }
    // Unmaps everything; returns 1. Harmless when nothing is open.
    int close();
    bool isOpen() const { return !m_dataSets.empty(); }
    // Whether a file of any of its data sets changed on disk since it was mapped.
    bool changedOnDisk() const;

    // The collection's data sets as its readers take them; none while closed.
    const CollectionShards& shards() const { return m_shards; }
    size_t shardCount() const { return m_dataSets.size(); }
    const DataSet& dataSet(size_t shard) const { return *m_dataSets[shard]; }

    // Counts the collection's distinct words and keeps the count; called right after open.
    uint32_t countWords();
    uint32_t wordCount() const { return m_wordCount; }
    // The collection's words in ascending order, each with its zero byte, as data.txt holds
    // them: the data set's own data.txt, or for shards the words of all of them, merged by
    // countWords.
    ByteView wordList() const;

private:
    int openIn(const Folder& folder, std::ostream& diagnostics);
    void mergeWordLists();

    std::ostream& m_diagnostics;
    std::string m_dataFolder;
    std::string m_openFailure;
    std::vector<std::unique_ptr<DataSet>> m_dataSets;
    CollectionShards m_shards;
    std::vector<unsigned char> m_mergedWords;
    uint32_t m_wordCount = 0;
};

} // namespace falbrix
