/*
 * Lays the numbers of several data sets end to end, so that one number names a document, record or
 * word offset of the whole collection. Each added shard gets its bases from the one before, so
 * shards must be added in collection order. Lookups search these bases and subtract the one found,
 * and the reads pass the resulting index to that shard. The last functions serve subtree walks
 * that cross into a later shard.
 */
#include "plugin/dataset/collection_shards.h"

#include <algorithm>

namespace falbrix {
namespace {

// The largest document index the collection chain names: the shard after it numbers its
// documents from there on.
uint32_t largestChainDocument(const StructureFile& structure) {
    // Headings have target 0 and leave the result alone; a chain without documents gives 0, and
    // the next shard then starts at the same base.
    uint32_t largest = 0;
    structure.walkChain(structure.collectionStart(), [&](uint32_t, const StructureRecord& r) {
        largest = std::max<uint32_t>(largest, r.target);
        return true;
    });
    return largest;
}

} // namespace

void CollectionShards::add(StructureFile structure, WordIndex words, uint32_t continuedHeadings) {
    Shard shard{structure, words, continuedHeadings};
    if (!m_shards.empty()) {
        // If this shard has 100 records, 900 bytes of words and 40 as its largest chain document,
        // the next gets the bases 100, 900 and 40, and its document 1 is number 41. The reference
        // must not be used after push_back, which may move the shards.
        Shard& before = m_shards.back();
        before.documentLimit = largestChainDocument(before.structure);
        shard.documentBase = before.documentBase + before.documentLimit;
        shard.recordBase = before.recordBase + before.structure.recordCount();
        shard.wordBase = before.wordBase + static_cast<uint32_t>(before.words.wordList().size());
    }
    m_shards.push_back(shard);
}

uint32_t CollectionShards::documentNumberEnd() const {
    if (m_shards.empty()) {
        return 0;
    }
    // Document indexes are records, so the last shard's lie below its record count.
    return m_shards.back().documentBase + m_shards.back().structure.recordCount();
}

template <typename Place>
std::optional<ShardPlace> CollectionShards::placeOf(uint32_t number, Place base) const {
    // The last shard whose numbers begin below the number holds it.
    const auto after =
        std::upper_bound(m_shards.begin(), m_shards.end(), number,
                         [&](uint32_t wanted, const Shard& shard) { return wanted < base(shard); });
    if (after == m_shards.begin()) {
        return std::nullopt;
    }
    // With record bases 0 and 100, number 99 is record 99 of the first shard and 100 is record 0
    // of the second. Of shards with equal bases the latest is taken. A number past the end still
    // gets a place in the last shard, with an index beyond its contents.
    const auto shard = static_cast<size_t>(after - m_shards.begin()) - 1;
    return ShardPlace{shard, number - base(m_shards[shard])};
}

std::optional<ShardPlace> CollectionShards::document(uint32_t number) const {
    // A shard's documents take the numbers above its base (index 0 is its head record), so a
    // number belongs to the last shard whose base lies below it; 0 is the first shard's.
    if (m_shards.empty()) {
        return std::nullopt;
    }
    // With bases 0 and 40, number 40 stays document 40 of the first shard and 41 is document 1 of
    // the second. Starting at the second shard makes 0 find the first.
    const auto after = std::lower_bound(
        m_shards.begin() + 1, m_shards.end(), number,
        [](const Shard& shard, uint32_t wanted) { return shard.documentBase < wanted; });
    const auto shard = static_cast<size_t>(after - m_shards.begin()) - 1;
    return ShardPlace{shard, number - m_shards[shard].documentBase};
}

std::optional<ShardPlace> CollectionShards::record(uint32_t number) const {
    return placeOf(number, [](const Shard& s) { return s.recordBase; });
}

std::optional<ShardPlace> CollectionShards::wordOffset(uint32_t number) const {
    return placeOf(number, [](const Shard& s) { return s.wordBase; });
}

std::optional<StructureRecord> CollectionShards::structureRecord(uint32_t recordNumber) const {
    const std::optional<ShardPlace> at = record(recordNumber);
    return at ? m_shards[at->shard].structure.structureRecord(at->index) : std::nullopt;
}

std::string_view CollectionShards::recordText(uint32_t recordNumber) const {
    const std::optional<ShardPlace> at = record(recordNumber);
    return at ? m_shards[at->shard].structure.recordText(at->index) : std::string_view();
}

std::string_view CollectionShards::documentTitle(uint32_t documentNumber) const {
    const std::optional<ShardPlace> at = document(documentNumber);
    return at ? m_shards[at->shard].structure.documentTitle(at->index) : std::string_view();
}

std::string CollectionShards::documentPath(std::string_view collectionFolder,
                                           uint32_t documentNumber) const {
    const std::optional<ShardPlace> at = document(documentNumber);
    return at ? m_shards[at->shard].structure.documentPath(collectionFolder, at->index)
              : std::string();
}

std::string_view CollectionShards::wordAt(uint32_t offset) const {
    const std::optional<ShardPlace> at = wordOffset(offset);
    return at ? m_shards[at->shard].words.wordAt(at->index) : std::string_view();
}

CollectionChainRecord CollectionShards::chainRecord(size_t shard, uint32_t index,
                                                    const StructureRecord& record) const {
    // Target 0 must stay 0: adding a later shard's base, say 40, would turn a heading into
    // document 40.
    return {shard, index, record, recordNumber(shard, index),
            record.target == 0 ? 0 : documentNumber(shard, record.target)};
}

// Looks only at the first continuedHeadings records, so a heading the shard opens itself is not
// taken for a continued one. 0 can mean none because record 0 is the head record.
uint32_t CollectionShards::continuedHeadingAt(size_t shard, uint8_t level) const {
    const StructureFile& structure = m_shards[shard].structure;
    uint32_t left = m_shards[shard].continuedHeadings;
    uint32_t found = 0;
    structure.walkChain(structure.collectionStart(), [&](uint32_t index, const StructureRecord& r) {
        if (left == 0) {
            return false;
        }
        --left;
        if (r.level == level) {
            found = index;
            return false;
        }
        return true;
    });
    return found;
}

// With 2 continued headings the third chain record is returned. A chain that ends within them
// gives 0, which ends the subtree walk.
uint32_t CollectionShards::firstOwnRecord(size_t shard) const {
    const StructureFile& structure = m_shards[shard].structure;
    uint32_t passedOver = m_shards[shard].continuedHeadings;
    uint32_t first = 0;
    structure.walkChain(structure.collectionStart(), [&](uint32_t index, const StructureRecord&) {
        if (passedOver == 0) {
            first = index;
            return false;
        }
        --passedOver;
        return true;
    });
    return first;
}

} // namespace falbrix
