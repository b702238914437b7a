#include "plugin/search/group_filter.h"

namespace falbrix {
namespace {

struct GroupWalk {
    size_t groups = 0; // every group met
    size_t chosen = 0;
};

// Steps through the collection chain in file order from the record the head names; the records
// one level below it are the groups. Calls onDocument(target) for each record under a chosen
// group.
template <typename OnDocument>
GroupWalk walkGroups(std::string_view selection, const StructureFile& structure,
                     OnDocument&& onDocument) {
    const std::optional<StructureRecord> head = structure.structureRecord(0);
    if (!head) {
        return {};
    }
    const uint32_t start = head->level;
    const std::optional<StructureRecord> root = structure.structureRecord(start);
    if (!root || root->next == 0) {
        return {};
    }
    const unsigned groupLevel = root->level + 1u;
    size_t position = 0;
    size_t chosen = 0;
    for (uint32_t r = start + 1;; ++r) {
        const std::optional<StructureRecord> record = structure.structureRecord(r);
        if (!record) {
            break;
        }
        if (record->level == groupLevel) {
            if (position < selection.size() && selection[position] == '1') {
                if (record->next != 0) {
                    for (uint32_t q = r + 1;; ++q) {
                        const std::optional<StructureRecord> member = structure.structureRecord(q);
                        if (!member || member->level <= groupLevel) {
                            break;
                        }
                        onDocument(member->target);
                        if (member->next == 0) {
                            break;
                        }
                    }
                }
                ++chosen;
            }
            ++position;
        }
        if (record->next == 0) {
            break;
        }
    }
    return {position, chosen};
}

} // namespace

void GroupFilter::rebuild(std::string_view groupSelection, const StructureFile& structure) {
    clear();
    if (!structure.isMapped()) {
        return;
    }
    size_t total = 0;
    if (walkGroups(groupSelection, structure, [&](uint16_t) { ++total; }).chosen == 0) {
        return;
    }
    m_documents.reserve(total);
    walkGroups(groupSelection, structure, [&](uint16_t target) {
        m_documents.push_back(target);
        if (target >= m_admitted.size()) {
            m_admitted.resize(target + 1u, false);
        }
        m_admitted[target] = true;
    });
    m_active = true;
}

size_t GroupFilter::groupCount(const StructureFile& structure) {
    return structure.isMapped() ? walkGroups({}, structure, [](uint16_t) {}).groups : 0;
}

void GroupFilter::clear() {
    m_active = false;
    m_documents.clear();
    m_admitted.clear();
}

} // namespace falbrix
