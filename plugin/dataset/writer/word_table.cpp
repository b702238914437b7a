/*
 * Numbers distinct words through a hash table with linear probing. A new word's text joins one
 * shared block, and its end offset becomes the next word's start. Staying at most half full leaves
 * the empty slot that ends a fruitless probe.
 */
#include "plugin/dataset/writer/word_table.h"

#include <functional>
#include <stdexcept>

namespace falbrix {
namespace {

uint32_t hashOf(std::string_view word) {
    return static_cast<uint32_t>(std::hash<std::string_view>()(word));
}

} // namespace

size_t WordTable::slotFor(uint32_t hash, std::string_view word) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& s = m_slots[slot];
        // Comparing hashes first spares most text comparisons.
        if (s.number == kEmpty || (s.hash == hash && this->word(s.number) == word)) {
            return slot;
        }
    }
}

uint32_t WordTable::numberOf(std::string_view word) {
    const uint32_t hash = hashOf(word);
    Slot* slot = &m_slots[slotFor(hash, word)];
    if (slot->number != kEmpty) {
        return slot->number;
    }
    // Starts are 32 bits wide.
    if (m_text.size() + word.size() > UINT32_MAX) {
        throw std::length_error("the index words take more than 4 GB");
    }
    const auto number = static_cast<uint32_t>(size());
    m_text.append(word);
    m_starts.push_back(static_cast<uint32_t>(m_text.size()));
    *slot = {hash, number};
    // Growing comes last, since it invalidates the slot pointer.
    if (2 * size() > m_slots.size()) {
        grow();
    }
    return number;
}

void WordTable::grow() {
    std::vector<Slot> old(2 * m_slots.size());
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.number == kEmpty) {
            continue;
        }
        // Stored words are distinct, so the first empty slot will do.
        size_t slot = s.hash & mask;
        while (m_slots[slot].number != kEmpty) {
            slot = (slot + 1) & mask;
        }
        m_slots[slot] = s;
    }
}

} // namespace falbrix
