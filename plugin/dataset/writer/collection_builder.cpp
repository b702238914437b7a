/*
 * Spreads a collection over one or more data sets so that none exceeds the record limit, then
 * sends each word to the data set holding its document. The constructor settles the layout and
 * fills m_places, which maps a document's number in the collection to its shard and its number
 * there. Words are added after that, through this map, and build or write produces the files.
 * m_shards and m_continuedHeadings run in parallel, and the constructor leaves at least one shard.
 */
#include "plugin/dataset/writer/collection_builder.h"

#include "plugin/dataset/shard_list.h"

#include <filesystem>
#include <stdexcept>
#include <unordered_set>

namespace falbrix {
namespace {

// Position codes are read as signed 32-bit numbers.
constexpr uint64_t kLargestCode = 0x7FFFFFFF;

} // namespace

CollectionShards shardsOf(CollectionFiles& files) {
    CollectionShards shards;
    for (size_t shard = 0; shard < files.dataSets.size(); ++shard) {
        shards.add(structureOf(files.dataSets[shard]), wordIndexOf(files.dataSets[shard]),
                   files.continuedHeadings[shard]);
    }
    return shards;
}

// A lone data set repeats no headings from an earlier one, hence the 0.
CollectionShards shardsOf(DataSetFiles& files) {
    CollectionShards shards;
    shards.add(structureOf(files), wordIndexOf(files), 0);
    return shards;
}

CollectionBuilder::CollectionBuilder(DataSetBuilder structure, size_t recordLimit) {
    if (structure.structureRecords() <= recordLimit) {
        // As one data set the collection is laid out exactly as its structure alone lays it out.
        m_places.reserve(structure.m_documents.size());
        // Document d keeps its number in shard 0. This has to be done before the structure is
        // moved away below.
        for (size_t d = 0; d < structure.m_documents.size(); ++d) {
            m_places.push_back({0, static_cast<int>(d)});
        }
        m_shards.push_back(std::move(structure));
        m_continuedHeadings.push_back(0);
        return;
    }
    split(structure, recordLimit);
}

void CollectionBuilder::split(DataSetBuilder& structure, size_t recordLimit) {
    // Only documents and chain entries are carried over below, so words added earlier would be
    // lost.
    if (!structure.m_places.empty()) {
        throw std::invalid_argument("a collection split into data sets gets its words after its "
                                    "structure is laid out");
    }
    std::vector<int> namings(structure.m_documents.size(), 0);
    for (const DataSetBuilder::ChainEntry& entry : structure.m_chain) {
        if (entry.document >= 0) {
            ++namings[static_cast<size_t>(entry.document)];
        }
    }
    // A document named twice would be moved from twice, and one never named would end up in no
    // shard.
    for (size_t d = 0; d < namings.size(); ++d) {
        if (namings[d] != 1) {
            throw std::invalid_argument(structure.m_documents[d].fileName + " is named " +
                                        std::to_string(namings[d]) +
                                        " times in the collection chain; a collection split into "
                                        "data sets names each document once");
        }
    }
    // Sized up front because places are filled in chain order, which need not be the order of the
    // document numbers.
    m_places.resize(structure.m_documents.size());

    // The headings above the entry at hand; a new shard begins its chain with them.
    std::vector<const DataSetBuilder::ChainEntry*> open;
    size_t records = 0;
    bool holdsDocument = false;
    uint64_t documentBase = 0; // where the numbers of the shard's documents begin
    uint32_t largestDocument = 0;
    const auto startShard = [&] {
        if (m_shards.size() == kMostShards) {
            throw std::length_error("the collection needs more than " +
                                    std::to_string(kMostShards) + " data sets");
        }
        if (open.size() > kMostContinuedHeadings) {
            throw std::length_error("a shard would begin below more than " +
                                    std::to_string(kMostContinuedHeadings) + " headings");
        }
        // The new shard's numbers follow the highest one used so far. If the first shard's last
        // document has index 500, index 3 in the second becomes 503.
        documentBase += largestDocument;
        largestDocument = 0;
        m_shards.emplace_back();
        m_continuedHeadings.push_back(static_cast<uint32_t>(open.size()));
        for (const DataSetBuilder::ChainEntry* heading : open) {
            m_shards.back().addChainEntry(heading->text, heading->level);
        }
        // The record before the chain counts too, along with the repeated headings.
        records = 1 + open.size();
        holdsDocument = false;
    };
    // Started before the loop, so even an empty chain gives one shard.
    startShard();
    for (const DataSetBuilder::ChainEntry& entry : structure.m_chain) {
        // With headings of levels 1, 2 and 3 open, an entry of level 2 leaves only level 1. This
        // comes before any new shard is started, so that the shard repeats just the headings that
        // still apply to the entry.
        while (!open.empty() && open.back()->level >= entry.level) {
            open.pop_back();
        }
        const bool isDocument = entry.document >= 0;
        const size_t cost = 1 + (isDocument ? structure.documentRecords(entry.document) : 0);
        // Filling the limit exactly is allowed: with a limit of 100 and 90 records used, a cost of
        // 10 stays and 11 starts a shard. A shard without a document is never left this way, as an
        // oversized document would gain nothing from another one.
        if (holdsDocument && records + cost > recordLimit) {
            startShard();
        }
        // Taken only now, since startShard may grow m_shards and move its elements.
        DataSetBuilder& shard = m_shards.back();
        if (!isDocument) {
            shard.addChainEntry(entry.text, entry.level);
            // The pointer stays valid because structure.m_chain is not changed during the walk. A
            // heading that lands at the end of a full shard is still open for the document after
            // it, and so is repeated in the next shard.
            open.push_back(&entry);
            records += cost;
            continue;
        }
        DataSetBuilder::Document& document =
            structure.m_documents[static_cast<size_t>(entry.document)];
        // Still too large here means the shard holds headings only, so splitting further cannot
        // make room.
        if (records + cost > recordLimit) {
            throw std::length_error(document.fileName + ": its title, contents and keywords need " +
                                    std::to_string(cost - 1) + " records; a data set holds " +
                                    std::to_string(recordLimit) + " in all");
        }
        // A document's index in its shard is its chain record's.
        largestDocument = static_cast<uint32_t>(shard.m_chain.size() + 1);
        // The document's last possible page must still fit. Number 214747 reaches code 2147479999
        // and passes; 214748 would reach 2147489999. The 64-bit base keeps the product from
        // wrapping before the comparison.
        if ((documentBase + largestDocument) * kPagesPerDocument + kPagesPerDocument - 1 >
            kLargestCode) {
            throw std::length_error("the collection has more documents than position codes can "
                                    "number");
        }
        shard.m_documents.push_back(std::move(document));
        const auto number = static_cast<int>(shard.m_documents.size()) - 1;
        shard.addChainEntry(entry.text, entry.level, number);
        m_places[static_cast<size_t>(entry.document)] = {m_shards.size() - 1, number};
        records += cost;
        holdsDocument = true;
    }
}

// The reference points into m_places, which does not change after construction.
const CollectionBuilder::Place& CollectionBuilder::placeOf(int document) const {
    if (document < 0 || static_cast<size_t>(document) >= m_places.size()) {
        throw std::out_of_range("no document " + std::to_string(document));
    }
    return m_places[static_cast<size_t>(document)];
}

void CollectionBuilder::addWord(int document, uint32_t pageIndex, std::string_view word) {
    const Place& place = placeOf(document);
    m_shards[place.shard].addWord(place.document, pageIndex, word);
}

void CollectionBuilder::addNormalizedWord(int document, uint32_t pageIndex, std::string_view word) {
    const Place& place = placeOf(document);
    m_shards[place.shard].addNormalizedWord(place.document, pageIndex, word);
}

CollectionFiles CollectionBuilder::build() const {
    CollectionFiles files;
    for (const DataSetBuilder& shard : m_shards) {
        files.dataSets.push_back(shard.build());
    }
    files.continuedHeadings = m_continuedHeadings;
    return files;
}

// Documents, pages and codes can simply be added up, as each document lies in one shard. Words
// cannot, because the same word may occur in several.
WriteSummary CollectionBuilder::summary() const {
    if (m_shards.size() == 1) {
        return m_shards.front().summary();
    }
    WriteSummary total;
    // The views point at text held by the shards, which stay unchanged while the set is in use.
    std::unordered_set<std::string_view> words; // a word of several shards counts once
    for (const DataSetBuilder& shard : m_shards) {
        const WriteSummary part = shard.summary();
        total.documents += part.documents;
        total.pages += part.pages;
        total.positionCodes += part.positionCodes;
        for (uint32_t w = 0; w < shard.m_words.size(); ++w) {
            words.insert(shard.m_words.word(w));
        }
    }
    total.words = words.size();
    return total;
}

WriteSummary CollectionBuilder::write(const std::string& dataFolder) const {
    namespace fs = std::filesystem;
    // A list left by an earlier collection would join the new data set to its old shards.
    fs::remove(fs::path(dataFolder) / kShardListName);
    // The first shard goes into the data folder itself and the others into folders below it,
    // numbered from 2.
    m_shards.front().write(dataFolder);
    for (size_t shard = 1; shard < m_shards.size(); ++shard) {
        m_shards[shard].write((fs::path(dataFolder) / shardFolderName(shard + 1)).string());
    }
    // Written last, so that a write that fails midway leaves no list naming shards that are not
    // there. A single data set gets no list.
    if (m_shards.size() > 1) {
        const std::string list = formatShardList(m_continuedHeadings);
        writeFileReplacing((fs::path(dataFolder) / kShardListName).string(),
                           std::vector<unsigned char>(list.begin(), list.end()));
    }
    return summary();
}

} // namespace falbrix
