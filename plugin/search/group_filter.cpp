#include "plugin/search/group_filter.h"

namespace falbrix {
namespace {

struct GroupWalk {
    size_t groups = 0; // every group met
    size_t chosen = 0;
};

// Steps through the collection chain in file order from the record the head names; the records
// one level below it are the groups, counted once where one runs on in the next shard. Calls
// onDocument(document) for each record below a chosen group.
template <typename OnDocument>
GroupWalk walkGroups(std::string_view selection, const CollectionShards& shards,
                     OnDocument&& onDocument) {
    if (shards.empty()) {
        return {};
    }
    const StructureFile& first = shards[0].structure;
    const std::optional<StructureRecord> head = first.structureRecord(0);
    const std::optional<StructureRecord> root =
        head ? first.structureRecord(head->level) : std::nullopt;
    if (!root) {
        return {};
    }
    const unsigned groupLevel = root->level + 1u;
    GroupWalk walk;
    bool inChosenGroup = false;
    shards.walkGroupRecords([&](const CollectionChainRecord& r) {
        if (r.record.level == groupLevel) {
            inChosenGroup = walk.groups < selection.size() && selection[walk.groups] == '1';
            walk.chosen += inChosenGroup;
            ++walk.groups;
        } else if (r.record.level < groupLevel) {
            inChosenGroup = false;
        } else if (inChosenGroup) {
            onDocument(r.document);
        }
        return true;
    });
    return walk;
}

bool isReadable(const CollectionShards& shards) {
    return !shards.empty() && shards[0].structure.isMapped();
}

} // namespace

void GroupFilter::rebuild(std::string_view groupSelection, const CollectionShards& shards) {
    clear();
    if (!isReadable(shards)) {
        return;
    }
    size_t total = 0;
    if (walkGroups(groupSelection, shards, [&](uint32_t) { ++total; }).chosen == 0) {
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

size_t GroupFilter::groupCount(const CollectionShards& shards) {
    return isReadable(shards) ? walkGroups({}, shards, [](uint32_t) {}).groups : 0;
}

void GroupFilter::clear() {
    m_active = false;
    m_documents.clear();
    m_admitted.clear();
}

} // namespace falbrix
