// The document structure: data.re0 (20-byte records linked into chains) and data.toc (their
// texts). Gives the collection chain, each document's chain, titles, file names and sections.
#pragma once

#include "plugin/dataset/byte_view.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace falbrix {

enum class RecordKind : uint8_t { Plain = 0, PageEntry = 1, KeywordEntry = 2 };

struct StructureRecord {
    static constexpr size_t kSize = 20;
    // Where each field lies in the record; byte 3 is not read.
    static constexpr RecordField<StructureRecord, uint16_t> kSelfIndex{0};
    static constexpr RecordField<StructureRecord, uint8_t> kKind{2};
    static constexpr RecordField<StructureRecord, uint32_t> kNext{4};
    static constexpr RecordField<StructureRecord, uint32_t> kFirst{8};
    static constexpr RecordField<StructureRecord, uint32_t> kTextOffset{12};
    static constexpr RecordField<StructureRecord, uint8_t> kTextMode{16};
    static constexpr RecordField<StructureRecord, uint8_t> kLevel{17};
    static constexpr RecordField<StructureRecord, uint16_t> kTarget{18};

    uint16_t selfIndex;
    uint8_t kind;   // 1 page entry, 2 keyword entry, anything else a plain record
    uint32_t next;  // following record of the same chain; 0 ends the chain
    uint32_t first; // document record: its title record; head record: the collection chain
    uint32_t textOffset;
    uint8_t textMode;
    uint8_t level;   // head record: where the group walk begins
    uint16_t target; // collection chain: document index; document chain: 1-based page

    bool isPageEntry() const { return kind == static_cast<uint8_t>(RecordKind::PageEntry); }
    bool isKeywordEntry() const { return kind == static_cast<uint8_t>(RecordKind::KeywordEntry); }
};

class StructureFile {
public:
    StructureFile() = default;
    // re0 is the private copy of data.re0; the built mark of the keyword register is written
    // into it and never reaches the file.
    StructureFile(unsigned char* re0, size_t re0Size, ByteView toc)
        : m_re0(re0), m_re0Size(re0Size), m_toc(toc) {}

    bool isMapped() const { return m_re0 != nullptr && m_toc.data() != nullptr; }
    uint32_t recordCount() const {
        return static_cast<uint32_t>(m_re0Size / StructureRecord::kSize);
    }

    // The record at that index, or none when it lies outside data.re0. Defined here, as the
    // texts of a result list read a few records a row and keep them in registers.
    std::optional<StructureRecord> structureRecord(uint32_t index) const {
        const ByteView bytes = re0Bytes();
        const size_t offset = static_cast<size_t>(index) * StructureRecord::kSize;
        if (!bytes.contains(offset, StructureRecord::kSize)) {
            return std::nullopt;
        }
        StructureRecord r;
        r.selfIndex = bytes.read(offset, StructureRecord::kSelfIndex);
        r.kind = bytes.read(offset, StructureRecord::kKind);
        r.next = bytes.read(offset, StructureRecord::kNext);
        r.first = bytes.read(offset, StructureRecord::kFirst);
        r.textOffset = bytes.read(offset, StructureRecord::kTextOffset);
        r.textMode = bytes.read(offset, StructureRecord::kTextMode);
        r.level = bytes.read(offset, StructureRecord::kLevel);
        r.target = bytes.read(offset, StructureRecord::kTarget);
        return r;
    }
    // The record's text; a text without a zero byte ends at the end of data.toc, and an offset
    // outside it gives the empty text.
    std::string_view recordText(const StructureRecord& record) const {
        return m_toc.textAt(record.textOffset);
    }
    std::string_view recordText(uint32_t index) const {
        const std::optional<StructureRecord> record = structureRecord(index);
        return record ? recordText(*record) : std::string_view();
    }

    // The head record's first: where the collection chain begins; 0 means no contents.
    uint32_t collectionStart() const;
    std::string_view documentFileName(uint32_t documentIndex) const;
    std::string_view documentTitle(uint32_t documentIndex) const;
    // collectionFolder/fileName, the path the viewer opens for a document. Empty, so that
    // nothing is opened, for a file name that leads out of the collection folder, or a file
    // reached through a link that does.
    std::string documentPath(std::string_view collectionFolder, uint32_t documentIndex) const;
    // The selfIndex of the page entry covering the 0-based page, or none.
    std::optional<uint16_t> entryForPage(uint32_t documentIndex, uint32_t page) const;

    // Asks for both files to be read ahead whole: for readers that go through most documents.
    void adviseWhole() const;

    // Writes the text mode byte of a record into the private copy (the register's built mark).
    void setTextMode(uint32_t index, uint8_t value);

    // Visits the chain from start along next: visit(index, record) returns false to stop early.
    // A start of 0 is an empty walk; a chain that leaves the file ends the walk, and so does one
    // that loops, soon after coming back to a record (a few records of the loop may be visited
    // twice).
    template <typename Visit> void walkChain(uint32_t start, Visit&& visit) const;
    // Visits the record at start, then the records after it in its chain as long as their level
    // is above baseLevel; the first one that is not ends the walk. With the start's own level as
    // the base this is the record's subtree. A start of 0 is an empty walk; loops and bad
    // indexes end it as they end walkChain.
    template <typename Visit>
    void walkSubtree(uint32_t start, uint8_t baseLevel, Visit&& visit) const;
    template <typename Visit> void walkSubtree(uint32_t start, Visit&& visit) const;

private:
    ByteView re0Bytes() const { return {m_re0, m_re0Size}; }

    unsigned char* m_re0 = nullptr;
    size_t m_re0Size = 0;
    ByteView m_toc;
};

template <typename Visit> void StructureFile::walkChain(uint32_t start, Visit&& visit) const {
    // A chain that loops is ended where it comes back to a record it met, found the way
    // Brent's cycle finding does: the walk keeps one earlier record and compares each next index
    // with it, taking a later one each time the steps since it reach a power of two. A loop then
    // ends the walk within three times the records it holds, and never after more visits than
    // the file has records.
    uint32_t kept = start;
    uint32_t stepsSinceKept = 0;
    uint32_t keptFor = 1;
    uint32_t budget = recordCount();
    for (uint32_t index = start; index != 0 && budget > 0; --budget) {
        const std::optional<StructureRecord> record = structureRecord(index);
        if (!record || !visit(index, *record)) {
            return;
        }
        index = record->next;
        if (index == kept) {
            return;
        }
        if (++stepsSinceKept == keptFor) {
            kept = index;
            stepsSinceKept = 0;
            keptFor *= 2;
        }
    }
}

template <typename Visit>
void StructureFile::walkSubtree(uint32_t start, uint8_t baseLevel, Visit&& visit) const {
    bool first = true;
    walkChain(start, [&](uint32_t index, const StructureRecord& r) {
        if (!first && r.level <= baseLevel) {
            return false;
        }
        first = false;
        return visit(index, r);
    });
}

template <typename Visit> void StructureFile::walkSubtree(uint32_t start, Visit&& visit) const {
    if (const std::optional<StructureRecord> record = structureRecord(start)) {
        walkSubtree(start, record->level, visit);
    }
}

} // namespace falbrix
