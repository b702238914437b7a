// The distinct index words of a data set being written, each with a number of its own. Every
// word of every page is looked up here, so a lookup is one probe of a flat table, mostly,
// and each word's text is kept once, in one block with the others.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

class WordTable {
public:
    // The word's number; a word met for the first time gets the next one, from 0 on.
    uint32_t numberOf(std::string_view word);
    std::string_view word(uint32_t number) const {
        return std::string_view(m_text).substr(m_starts[number],
                                               m_starts[number + 1] - m_starts[number]);
    }
    size_t size() const { return m_starts.size() - 1; }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t number = kEmpty;
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;

    // Doubles the slots and places every word again.
    void grow();
    size_t slotFor(uint32_t hash, std::string_view word) const;

    std::vector<Slot> m_slots = std::vector<Slot>(1024); // a power of two, at most half used
    std::string m_text;                                  // the words one after the other
    std::vector<uint32_t> m_starts{0};                   // word n is m_text[starts[n], starts[n+1])
};

} // namespace falbrix
