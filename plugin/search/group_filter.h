// The documents a search may report, from the group selection string of the settings file.
#pragma once

#include "plugin/dataset/collection_shards.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace falbrix {

class GroupFilter {
public:
    // Character k of the selection is "1" when the k-th group of the collection chain is
    // chosen; a group that runs on in the next shard is one group. No chosen group (or no
    // structure file) makes the filter inactive.
    void rebuild(std::string_view groupSelection, const CollectionShards& shards);
    // Inactive and empty again; done when the data set closes.
    void clear();
    // How many groups the walk of rebuild meets: the positions a selection can choose.
    static size_t groupCount(const CollectionShards& shards);

    bool isActive() const { return m_active; }
    // True when inactive, else when the document (by its collection number) is listed.
    bool admits(uint32_t documentIndex) const {
        return !m_active || (documentIndex < m_admitted.size() && m_admitted[documentIndex]);
    }
    // The listed documents' collection numbers in walk order; one listed twice stays twice.
    const std::vector<uint32_t>& documents() const { return m_documents; }
    size_t count() const { return m_documents.size(); }

private:
    bool m_active = false;
    std::vector<uint32_t> m_documents;
    std::vector<bool> m_admitted; // by document index, so admits() costs one lookup
};

} // namespace falbrix
