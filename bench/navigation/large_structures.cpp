/*
 * Builds structure bytes in memory for the navigation benchmarks, as fixed-size records in one
 * buffer and their texts in another. Both shapes append through one helper, so a record's index is
 * simply its position, and links to later records are computed before those exist. The order of
 * appends is therefore part of the format. The plain items are listed in the same pass.
 */
#include "bench/navigation/large_structures.h"

#include "plugin/dataset/writer/data_set_builder.h"

#include <cstdio>

namespace falbrix::bench {
namespace {

constexpr int kGroups = 10;

// Zero-padded to six digits, so up to 999999 text order equals number order: "000009" sorts before
// "000010".
std::string numbered(const char* prefix, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", number);
    return prefix + std::string(digits);
}

} // namespace

uint32_t LargeStructure::add(const Fields& fields, const std::string& text) {
    const uint32_t index = count();
    StructureRecord record{};
    // Record 70000 stores 4464 here; the returned index stays 32 bits wide.
    record.selfIndex = static_cast<uint16_t>(index); // wraps past 65535, as it may here
    record.kind = fields.kind;
    record.next = fields.next;
    record.first = fields.first;
    record.textOffset = static_cast<uint32_t>(m_toc.size());
    record.textMode = fields.textMode;
    record.level = fields.level;
    record.target = fields.target;
    appendStructureRecord(m_re0, record);
    m_toc.insert(m_toc.end(), text.begin(), text.end());
    // The zero byte ends the text, so even an empty one takes a byte and gets its own offset.
    m_toc.push_back(0);
    return index;
}

LargeStructure LargeStructure::library(int documents, int entriesPerDocument) {
    LargeStructure out;
    const int perGroup = documents / kGroups;
    // The collection chain lies in records 1 to chainEnd - 1; each document's title follows it.
    const uint32_t chainEnd = 2 + kGroups + static_cast<uint32_t>(perGroup * kGroups);
    // With 10 000 documents of ten entries, chainEnd is 10012 and document 1's title is record
    // 10012 + 11 = 10023.
    const auto titleOf = [&](int document) {
        return chainEnd + static_cast<uint32_t>(document * (1 + entriesPerDocument));
    };
    out.add({0, 1, 0, 1, 0, 0}, "");
    out.add({0, 1, 2, 0, 0, 0}, "Bibliothek");
    out.m_plainItems.push_back({-1, "Bibliothek", 0, false});
    int document = 0;
    for (int group = 0; group < kGroups; ++group) {
        const std::string name = "Gruppe " + std::to_string(group + 1);
        out.add({0, 2, out.count() + 1, 0, 0, 0}, name);
        const int groupItem = static_cast<int>(out.m_plainItems.size());
        out.m_plainItems.push_back({0, name, 4, false});
        for (int i = 0; i < perGroup; ++i, ++document) {
            const uint32_t self = out.count();
            // Only the last document of the last group ends the chain with 0; a group's last
            // document links to the next group's heading.
            const uint32_t next = self + 1 == chainEnd ? 0 : self + 1;
            out.add({0, 3, next, titleOf(document), static_cast<uint16_t>(self), 0},
                    numbered("d", document) + ".pdf");
            out.m_plainItems.push_back(
                {groupItem, numbered("Handbuch ", document), 16, entriesPerDocument > 0});
        }
    }
    // Titles must follow in document order, each with exactly its entries, or the links from
    // titleOf miss them. Entries get no plain item; hasChildren stands for them.
    for (int d = 0; d < documents; ++d) {
        const uint32_t title = out.count();
        out.add({0, 0, entriesPerDocument > 0 ? title + 1 : 0, 0, 0, 0}, numbered("Handbuch ", d));
        for (int e = 0; e < entriesPerDocument; ++e) {
            const uint32_t next = e + 1 < entriesPerDocument ? out.count() + 1 : 0;
            const auto level = static_cast<uint8_t>(e % 2 == 0 ? 1 : 2);
            out.add({1, level, next, 0, static_cast<uint16_t>(1 + 3 * e), 0},
                    "Kapitel " + std::to_string(e + 1));
        }
    }
    return out;
}

LargeStructure LargeStructure::register_(int lines) {
    LargeStructure out;
    out.add({0, 1, 0, 1, 0, 0}, "");
    out.add({0, 1, 2, 0, 0, 0}, "Register");
    out.add({0, 2, 0, 3, 2, 0}, "register.pdf"); // document 2
    out.add({0, 0, 4, 0, 0, 0}, "Stichwortverzeichnis");
    out.add({2, 2, 5, 0, 1, 0}, "A");
    out.m_plainItems.push_back({-1, "A", 8, false});
    for (int line = 0; line < lines; ++line) {
        const uint32_t next = line + 1 < lines ? out.count() + 1 : 0;
        const auto page = static_cast<uint16_t>(1 + line % 500);
        const std::string keyword = numbered("Apfel ", line);
        out.add({2, 3, next, 0, page, 1}, keyword);
        out.m_plainItems.push_back(
            {0, " " + keyword + " [" + std::to_string(page) + "]", 12, false});
    }
    return out;
}

StructureFile LargeStructure::structure() const {
    // The cast drops const, so a write through this pointer would change m_re0 itself.
    return StructureFile(const_cast<unsigned char*>(m_re0.data()), m_re0.size(),
                         {m_toc.data(), m_toc.size()});
}

CollectionShards LargeStructure::collection() const {
    CollectionShards shards;
    shards.add(structure(), WordIndex(), 0);
    return shards;
}

} // namespace falbrix::bench
