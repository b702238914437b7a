// The full-text word index: data.txt (the words), data.idx (a search tree over them) and
// data.re1 (each word's position codes).
#pragma once

#include "plugin/dataset/byte_view.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace falbrix {

// A page of a document: document index x 10000 + 0-based page index.
using PositionCode = uint32_t;
inline constexpr uint32_t kPagesPerDocument = 10000;
// data.re1 is an array of codes, each 4 bytes.
inline constexpr size_t kPositionCodeSize = sizeof(PositionCode);

struct SplitCode {
    uint32_t document;
    uint32_t page; // 0-based
};
inline SplitCode splitCode(PositionCode code) {
    return {code / kPagesPerDocument, code % kPagesPerDocument};
}
inline PositionCode makeCode(uint32_t document, uint32_t page) {
    return document * kPagesPerDocument + page;
}

// One 24-byte record of data.idx.
struct WordRecord {
    static constexpr size_t kSize = 24;
    // Where each field lies in the record; bytes 14 and 15 are not read.
    static constexpr RecordField<WordRecord, uint32_t> kLeft{0};
    static constexpr RecordField<WordRecord, uint32_t> kRight{4};
    static constexpr RecordField<WordRecord, uint32_t> kWordOffset{8};
    static constexpr RecordField<WordRecord, uint16_t> kFrequency{12};
    static constexpr RecordField<WordRecord, uint32_t> kPositionCount{16};
    static constexpr RecordField<WordRecord, uint32_t> kFirstPosition{20};

    uint32_t left;
    uint32_t right;
    uint32_t wordOffset;
    uint16_t frequency;
    uint32_t positionCount;
    uint32_t firstPosition;
};

// The position codes of one word, in place in data.re1.
struct CodeRun {
    const uint32_t* first = nullptr;
    size_t count = 0;
    const uint32_t* begin() const { return first; }
    const uint32_t* end() const { return first + count; }
};

// Merges the runs that overlap into one, so that a term holds no more codes than data.re1:
// the words of a sound index have runs of their own, but those of a damaged one may share
// one range a thousand times. Runs that only touch stay apart, and so does their order where
// none overlap.
void mergeOverlappingRuns(std::vector<CodeRun>& runs);

// What a descent does at one record: which children to enter, whether the record matches,
// and whether the descent ends here.
struct DescentStep {
    bool left = false;
    bool match = false;
    bool right = false;
};

class WordIndex {
public:
    WordIndex() = default;
    WordIndex(ByteView idx, ByteView txt, ByteView re1) : m_idx(idx), m_txt(txt), m_re1(re1) {}

    uint32_t recordCount() const { return static_cast<uint32_t>(m_idx.size() / WordRecord::kSize); }
    // The record at index i, or none when it lies outside data.idx.
    std::optional<WordRecord> record(uint32_t i) const;
    // The word at a byte offset of data.txt; ends at its zero byte or at the end of the file.
    std::string_view wordAt(uint32_t offset) const { return m_txt.textAt(offset); }
    std::string_view wordOf(const WordRecord& r) const { return wordAt(r.wordOffset); }
    // data.txt, the words one after the other.
    ByteView wordList() const { return m_txt; }
    // The record's codes; empty when the run does not lie inside data.re1.
    CodeRun positions(const WordRecord& r) const;
    uint32_t countWords() const;

    // Asks for data.idx and data.txt to be read ahead whole: for a descent that visits every
    // record.
    void adviseWholeTree() const;

    // The record holding exactly this word, or none.
    std::optional<WordRecord> findWord(std::string_view word) const;

    // Walks the tree from the root: decide(record, word) -> DescentStep says where to go;
    // visit(record, word) is called for every match, in ascending word order. A damaged tree
    // cannot make it run for ever: it stops after visiting as many records as the file holds.
    template <typename Decide, typename Visit> void descend(Decide&& decide, Visit&& visit) const;

private:
    ByteView m_idx;
    ByteView m_txt;
    ByteView m_re1;
};

// Compares like the word tree: byte-wise on unsigned bytes, the shorter word first.
inline int compareWords(std::string_view a, std::string_view b) {
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

template <typename Decide, typename Visit>
void WordIndex::descend(Decide&& decide, Visit&& visit) const {
    // A record whose left subtree is being walked; it is visited and its right child entered
    // once that subtree is done. Records without a left subtree to enter are handled at once.
    struct Pending {
        WordRecord record;
        std::string_view word;
        bool match;
        bool right;
    };
    std::vector<Pending> stack;
    uint32_t budget = recordCount();
    uint32_t next = 0; // the root
    bool hasNext = true;
    for (;;) {
        while (hasNext) {
            hasNext = false;
            const std::optional<WordRecord> r = budget > 0 ? record(next) : std::nullopt;
            if (!r) {
                break;
            }
            --budget;
            const std::string_view word = wordOf(*r);
            const DescentStep step = decide(*r, word);
            const bool right = step.right && r->right != 0;
            if (step.left && r->left != 0) {
                stack.push_back({*r, word, step.match, right});
                next = r->left;
                hasNext = true;
                continue;
            }
            if (step.match) {
                visit(*r, word);
            }
            if (right) {
                next = r->right;
                hasNext = true;
            }
        }
        if (stack.empty()) {
            break;
        }
        const Pending top = stack.back();
        stack.pop_back();
        if (top.match) {
            visit(top.record, top.word);
        }
        if (top.right) {
            next = top.record.right;
            hasNext = true;
        }
    }
}

} // namespace falbrix
