// Structure files larger than the data set writer lays out: it numbers every record in 16 bits,
// while chains are linked by 32-bit indexes and only documents and page entries are named by
// their 16-bit numbers. Next to the bytes, each shape lists the items a plain tree fill inserts
// for it: what the pages show, without walking any chain.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/dataset/structure_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace falbrix::bench {

struct PlainItem {
    int parent; // position of the parent in the list, -1 for the top level
    std::string text;
    int icon;
    bool hasChildren;
};

class LargeStructure {
public:
    // A root heading, ten groups and below them documents, each with entries below its title.
    static LargeStructure library(int documents, int entriesPerDocument);
    // One document whose register heading "A" holds that many keyword lines, in text order.
    static LargeStructure register_(int lines);

    StructureFile structure() const;
    // The structure as a collection of this one data set, as the pages read it.
    CollectionShards collection() const;
    const std::vector<PlainItem>& plainItems() const { return m_plainItems; }

private:
    struct Fields {
        uint8_t kind = 0;
        uint8_t level = 0;
        uint32_t next = 0;
        uint32_t first = 0;
        uint16_t target = 0;
        uint8_t textMode = 0;
    };
    uint32_t add(const Fields& fields, const std::string& text);
    uint32_t count() const { return static_cast<uint32_t>(m_re0.size() / StructureRecord::kSize); }

    std::vector<unsigned char> m_re0;
    std::vector<unsigned char> m_toc;
    std::vector<PlainItem> m_plainItems;
};

} // namespace falbrix::bench
