/*
 * Looks words up in the index and turns a record into the page codes it stands for. A lookup goes
 * through descend, which fetches each node with record and its text from data.txt; the record it
 * hands back can then be given to positions. The resulting run points straight into data.re1, so
 * it is valid only while those bytes stay in place. Indexes and runs that lead outside their file
 * give nothing instead of a read.
 */
#include "plugin/dataset/word_index.h"

#include "plugin/dataset/mapped_file.h"

#include <algorithm>
#include <cstring>

namespace falbrix {

static_assert(WordRecord::kFirstPosition.offset + sizeof(uint32_t) == WordRecord::kSize,
              "the last field ends the record");

std::optional<WordRecord> WordIndex::record(uint32_t i) const {
    // Widened before multiplying: index 200,000,000 lies at byte 4,800,000,000, which would wrap
    // in 32 bits and pass the check as a wrong record.
    const size_t offset = static_cast<size_t>(i) * WordRecord::kSize;
    if (!m_idx.contains(offset, WordRecord::kSize)) {
        return std::nullopt;
    }
    WordRecord r;
    r.left = m_idx.read(offset, WordRecord::kLeft);
    r.right = m_idx.read(offset, WordRecord::kRight);
    r.wordOffset = m_idx.read(offset, WordRecord::kWordOffset);
    r.frequency = m_idx.read(offset, WordRecord::kFrequency);
    r.positionCount = m_idx.read(offset, WordRecord::kPositionCount);
    r.firstPosition = m_idx.read(offset, WordRecord::kFirstPosition);
    return r;
}

CodeRun WordIndex::positions(const WordRecord& r) const {
    const size_t offset = static_cast<size_t>(r.firstPosition) * kPositionCodeSize;
    const size_t length = static_cast<size_t>(r.positionCount) * kPositionCodeSize;
    if (r.positionCount == 0 || !m_re1.contains(offset, length)) {
        return {};
    }
    // The mapping is page-aligned and codes are 4-byte aligned within it.
    return {reinterpret_cast<const uint32_t*>(m_re1.data() + offset), r.positionCount};
}

void mergeOverlappingRuns(std::vector<CodeRun>& runs) {
    const auto byStart = [](const CodeRun& a, const CodeRun& b) { return a.first < b.first; };
    std::vector<CodeRun> ordered;
    const std::vector<CodeRun>* inOrder = &runs;
    // A sorted copy is used for the search, so runs keeps the caller's order when nothing
    // overlaps.
    if (!std::is_sorted(runs.begin(), runs.end(), byStart)) {
        ordered = runs;
        std::sort(ordered.begin(), ordered.end(), byStart);
        inOrder = &ordered;
    }
    // In sorted order, comparing neighbours is enough: if two runs overlap, the first of them also
    // overlaps the one right after it.
    const auto overlap = std::adjacent_find(
        inOrder->begin(), inOrder->end(),
        [](const CodeRun& a, const CodeRun& b) { return a.count != 0 && b.first < a.end(); });
    if (overlap == inOrder->end()) {
        return;
    }
    std::vector<CodeRun> merged;
    for (const CodeRun& run : *inOrder) {
        if (run.count == 0) {
            continue;
        }
        if (!merged.empty() && run.first < merged.back().end()) {
            // A run may lie wholly inside the one before it: codes 0 to 9 followed by 4 to 5 must
            // still end after 9.
            const uint32_t* end = std::max(merged.back().end(), run.end());
            merged.back().count = static_cast<size_t>(end - merged.back().first);
        } else {
            merged.push_back(run);
        }
    }
    runs.swap(merged);
}

uint32_t WordIndex::countWords() const {
    const auto* cursor = reinterpret_cast<const char*>(m_txt.data());
    const char* const end = cursor + m_txt.size();
    uint32_t count = 0;
    while (cursor < end) {
        ++count;
        const void* zero = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
        if (zero == nullptr) {
            break; // a last word without its zero byte counts too
        }
        cursor = static_cast<const char*>(zero) + 1;
    }
    return count;
}

void WordIndex::adviseWholeTree() const {
    adviseWillNeed(m_idx.data(), m_idx.size());
    adviseWillNeed(m_txt.data(), m_txt.size());
}

std::optional<WordRecord> WordIndex::findWord(std::string_view word) const {
    std::optional<WordRecord> found;
    descend(
        [&](const WordRecord&, std::string_view candidate) {
            const int order = compareWords(candidate, word);
            // At most one child is entered, and none after a match, so found is set at most once.
            // Seeking "cat" at "dog" gives order 1 and goes left.
            return DescentStep{order > 0, order == 0, order < 0};
        },
        [&](const WordRecord& r, std::string_view) { found = r; });
    return found;
}

} // namespace falbrix
