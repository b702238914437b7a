#include "plugin/search/group_filter.h"

namespace falbrix {
namespace {

// Steps through the collection chain in file order from the record the head names; the records
// one level below it are the groups, counted once where one runs on in the next shard. Calls
// onDocument(document) for each record below a chosen group and returns how many groups were
// chosen.
template <typename OnDocument>
size_t walkGroups(std::string_view selection, const CollectionShards& shards,
                  OnDocument&& onDocument) {
    if (shards.empty()) {
        return 0;
    }
    const StructureFile& first = shards[0].structure;
    const std::optional<StructureRecord> head = first.structureRecord(0);
    const std::optional<StructureRecord> root =
        head ? first.structureRecord(head->level) : std::nullopt;
    if (!root) {
        return 0;
    }
    const unsigned groupLevel = root->level + 1u;
    size_t position = 0;
    size_t chosen = 0;
    bool inChosenGroup = false;
    shards.walkGroupRecords([&](const CollectionChainRecord& r) {
        if (r.record.level == groupLevel) {
            inChosenGroup = position < selection.size() && selection[position] == '1';
            chosen += inChosenGroup;
            ++position;
        } else if (r.record.level < groupLevel) {
            inChosenGroup = false;
        } else if (inChosenGroup) {
            onDocument(r.document);
        }
        return true;
    });
    return chosen;
}

} // namespace

void GroupFilter::rebuild(std::string_view groupSelection, const CollectionShards& shards) {
    clear();
    if (shards.empty() || !shards[0].structure.isMapped()) {
        return;
    }
    size_t total = 0;
    if (walkGroups(groupSelection, shards, [&](uint32_t) { ++total; }) == 0) {
        return;
    }
    m_documents.reserve(total);
    walkGroups(groupSelection, shards, [&](uint32_t document) {
        m_documents.push_back(document);
        if (document >= m_admitted.size()) {
            m_admitted.resize(document + 1u, false);
        }
        m_admitted[document] = true;
    });
    m_active = true;
}

void GroupFilter::clear() {
    m_active = false;
    m_documents.clear();
    m_admitted.clear();
}

} // namespace falbrix
