// One collection read as one, whether one data set holds it or several (shards): the numbers
// its readers pass around (documents, records, word offsets, position codes) run across all
// shards, and the collection chain is walked as one chain. With one shard every number is the
// data set's own.
#pragma once

#include "plugin/dataset/structure_file.h"
#include "plugin/dataset/word_index.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// A data set of the collection, and where its numbers lie among the collection's.
struct Shard {
    StructureFile structure;
    WordIndex words;
    // The first records of its collection chain that stand for the headings open at the end of
    // the shard before (the root heading first): the collection shows each heading once.
    uint32_t continuedHeadings = 0;
    // The collection's number of a document, record or word offset of this shard is its number
    // here plus these.
    uint32_t documentBase = 0;
    uint32_t recordBase = 0;
    uint32_t wordBase = 0;
    // The largest document index whose collection number this shard holds; the next shard's
    // numbers follow. Unbounded for the last shard.
    uint32_t documentLimit = UINT32_MAX;

    // The collection's code for a code of this shard: none for a document the shard cannot
    // number (one beyond those its chain lists, whose number the next shard holds, and in a
    // later shard document 0, the head record, whose number is the last one of the shard
    // before) or a code beyond 32 bits. Defined here for the search, which asks for every row.
    std::optional<PositionCode> collectionCode(PositionCode code) const {
        const uint32_t document = splitCode(code).document;
        const uint64_t collectionWide = uint64_t{documentBase} * kPagesPerDocument + code;
        if (document > documentLimit || (document == 0 && documentBase > 0) ||
            collectionWide > UINT32_MAX) {
            return std::nullopt;
        }
        return static_cast<PositionCode>(collectionWide);
    }
};

// A number of the collection found in its shard.
struct ShardPlace {
    size_t shard;
    uint32_t index; // the document index, record index or word offset in that shard
};

// A record of the collection chain as a walk of the whole collection meets it.
struct CollectionChainRecord {
    size_t shard;
    uint32_t index; // in its shard
    StructureRecord record;
    uint32_t number;   // the record's collection number
    uint32_t document; // the collection number of the document it stands for; 0 for a heading
};

class CollectionShards {
public:
    // Appends the data set holding the documents after those of the shards added so far.
    void add(StructureFile structure, WordIndex words, uint32_t continuedHeadings);

    size_t size() const { return m_shards.size(); }
    bool empty() const { return m_shards.empty(); }
    const Shard& operator[](size_t shard) const { return m_shards[shard]; }
    std::vector<Shard>::const_iterator begin() const { return m_shards.begin(); }
    std::vector<Shard>::const_iterator end() const { return m_shards.end(); }

    // One past the largest collection document number the shards' chains can give.
    uint32_t documentNumberEnd() const;
    uint32_t documentNumber(size_t shard, uint32_t documentIndex) const {
        return m_shards[shard].documentBase + documentIndex;
    }
    uint32_t recordNumber(size_t shard, uint32_t recordIndex) const {
        return m_shards[shard].recordBase + recordIndex;
    }

    // Where a collection number lies: the last shard whose numbers begin below it, the first
    // for 0; none without shards.
    std::optional<ShardPlace> document(uint32_t number) const;
    std::optional<ShardPlace> record(uint32_t number) const;
    std::optional<ShardPlace> wordOffset(uint32_t number) const;

    // StructureFile's reads, by collection numbers.
    std::optional<StructureRecord> structureRecord(uint32_t recordNumber) const;
    std::string_view recordText(uint32_t recordNumber) const;
    std::string_view documentTitle(uint32_t documentNumber) const;
    std::string documentPath(std::string_view collectionFolder, uint32_t documentNumber) const;
    std::string_view wordAt(uint32_t wordOffset) const;

    // Visits the collection chain of every shard in turn, passing over the continued headings:
    // the collection's table of contents. visit(const CollectionChainRecord&) returns false to
    // stop.
    template <typename Visit> void walkCollectionChain(Visit&& visit) const;
    // Visits a collection chain record and the records after it that lie deeper, like
    // StructureFile::walkSubtree; a heading still open at the end of its shard goes on in the
    // next one, after that shard's continued headings.
    template <typename Visit>
    void walkCollectionSubtree(uint32_t recordNumber, Visit&& visit) const;
    // The records of the group walk: in each shard from the record after the root heading its
    // head names, in file order, up to a record whose next is 0, the continued headings passed
    // over. No shard whose root heading has next 0 adds any.
    template <typename Visit> void walkGroupRecords(Visit&& visit) const;

private:
    template <typename Place> std::optional<ShardPlace> placeOf(uint32_t number, Place base) const;
    CollectionChainRecord chainRecord(size_t shard, uint32_t index,
                                      const StructureRecord& record) const;
    // The record of the shard's continued headings at that level; 0 for none.
    uint32_t continuedHeadingAt(size_t shard, uint8_t level) const;
    // The first record of the shard's collection chain after its continued headings; 0 for none.
    uint32_t firstOwnRecord(size_t shard) const;

    std::vector<Shard> m_shards;
};

template <typename Visit> void CollectionShards::walkCollectionChain(Visit&& visit) const {
    for (size_t shard = 0; shard < m_shards.size(); ++shard) {
        const StructureFile& structure = m_shards[shard].structure;
        uint32_t passedOver = m_shards[shard].continuedHeadings;
        bool goOn = true;
        structure.walkChain(structure.collectionStart(),
                            [&](uint32_t index, const StructureRecord& r) {
                                if (passedOver > 0) {
                                    --passedOver;
                                    return true;
                                }
                                goOn = visit(chainRecord(shard, index, r));
                                return goOn;
                            });
        if (!goOn) {
            return;
        }
    }
}

template <typename Visit>
void CollectionShards::walkCollectionSubtree(uint32_t recordNumber, Visit&& visit) const {
    const std::optional<ShardPlace> start = record(recordNumber);
    if (!start) {
        return;
    }
    const std::optional<StructureRecord> heading =
        m_shards[start->shard].structure.structureRecord(start->index);
    if (!heading) {
        return;
    }
    const uint8_t baseLevel = heading->level;
    size_t shard = start->shard;
    uint32_t from = start->index;
    bool atStart = true; // the walk's first record is the heading itself, whatever its level
    while (from != 0) {
        bool reachedEnd = false;
        bool stopped = false;
        m_shards[shard].structure.walkChain(from, [&](uint32_t index, const StructureRecord& r) {
            if (!atStart && r.level <= baseLevel) {
                return false;
            }
            atStart = false;
            reachedEnd = r.next == 0;
            stopped = !visit(chainRecord(shard, index, r));
            return !stopped;
        });
        // A heading still open where its shard's chain ends goes on in the next shard when that
        // one continues it.
        if (stopped || !reachedEnd || ++shard == m_shards.size() ||
            continuedHeadingAt(shard, baseLevel) == 0) {
            return;
        }
        from = firstOwnRecord(shard);
    }
}

template <typename Visit> void CollectionShards::walkGroupRecords(Visit&& visit) const {
    for (size_t shard = 0; shard < m_shards.size(); ++shard) {
        const StructureFile& structure = m_shards[shard].structure;
        const std::optional<StructureRecord> head = structure.structureRecord(0);
        const std::optional<StructureRecord> root =
            head ? structure.structureRecord(head->level) : std::nullopt;
        if (!root || root->next == 0) {
            continue;
        }
        const uint64_t firstOwn =
            uint64_t{structure.collectionStart()} + m_shards[shard].continuedHeadings;
        for (uint32_t r = head->level + 1u;; ++r) {
            const std::optional<StructureRecord> record = structure.structureRecord(r);
            if (!record) {
                break;
            }
            if (r >= firstOwn && !visit(chainRecord(shard, r, *record))) {
                return;
            }
            if (record->next == 0) {
                break;
            }
        }
    }
}

} // namespace falbrix
