/*
 * Pages through zero-ended words lying in one block of bytes, stepping from word to word to find
 * where each starts. The top of the page is held twice, as byte offset m_topWord and word number
 * m_topIndex, and both must move by the same number of words. The line and page moves therefore
 * step the offset, call moveTop for the number and finish with showPage, which also sets the
 * selected row. searchPrefix takes both from a scan that starts at the first word.
 */
#include "plugin/search/index_word_pager.h"

#include "common/text/characters.h"

#include <algorithm>

namespace falbrix {

// One typed character may add several letters, so the prefix can be longer than the input.
std::string indexWordPrefix(std::string_view typed) {
    std::string prefix;
    for (const char c : typed) {
        const char* spelled = spelledOut(static_cast<unsigned char>(c));
        if (spelled) {
            prefix += spelled;
        } else {
            prefix += lowerAscii(c);
        }
    }
    return prefix;
}

IndexWordPager::IndexWordPager(ByteView wordList, uint32_t wordCount)
    : m_words(wordList), m_wordCount(wordCount),
      m_maxTop(wordCount > kPageSize ? wordCount - kPageSize : 0) {
    reset();
}

void IndexWordPager::reset() {
    m_topIndex = 0;
    showPage(0, 0);
}

size_t IndexWordPager::wordAfter(size_t word) const {
    // A last word without its zero byte ends at the end of the file.
    return std::min(word + wordAt(word).size() + 1, m_words.size());
}

size_t IndexWordPager::wordBefore(size_t word) const {
    // The byte before the word ends the previous one; that word starts after the zero before it.
    for (size_t at = word; at >= 2; --at) {
        // Looking two back skips the zero that ends the previous word. With "ab" at 0, "cd" at 3
        // and the list ending at 6, a search from 6 meets the zero at 2 and returns 3.
        if (m_words.data()[at - 2] == 0)
            return at - 1;
    }
    return 0;
}

size_t IndexWordPager::wordsAfter(size_t word, uint32_t count) const {
    for (uint32_t step = 0; step < count; ++step)
        word = wordAfter(word);
    return word;
}

void IndexWordPager::showPage(size_t top, int row) {
    m_topWord = top;
    m_nextPageWord = wordsAfter(top, kPageSize);
    m_selRow = row;
}

void IndexWordPager::moveTop(int64_t delta) {
    // Callers never step above the first word; the last page is as far as the top goes.
    const int64_t top = static_cast<int64_t>(m_topIndex) + delta;
    m_topIndex = static_cast<uint32_t>(std::clamp<int64_t>(top, 0, m_maxTop));
}

int IndexWordPager::scrollPosition() const {
    // A list that fits on one page has no range to divide by.
    if (m_maxTop == 0)
        return 0;
    return static_cast<int>(uint64_t{m_topIndex} * kScrollRange / m_maxTop);
}

void IndexWordPager::lineUp() {
    size_t top = 0;
    if (m_topIndex > 0) {
        top = wordBefore(m_topWord);
        moveTop(-1);
    }
    showPage(top, 0);
}

// On the last page the selected row stays as it is, whereas lineUp at the first word still selects
// row 0.
void IndexWordPager::lineDown() {
    if (m_topIndex >= m_maxTop) {
        m_topIndex = m_maxTop;
        return;
    }
    const size_t top = wordAfter(m_topWord);
    moveTop(+1);
    showPage(top, kPageSize - 1);
}

void IndexWordPager::pageUp() {
    if (m_topIndex > kPageStep - 1) {
        size_t top = m_topWord;
        for (uint32_t step = 0; step < kPageStep; ++step)
            top = wordBefore(top);
        moveTop(-static_cast<int64_t>(kPageStep));
        showPage(top, 0);
        return;
    }
    do
        lineUp();
    while (m_topIndex > 0);
}

void IndexWordPager::pageDown() {
    if (m_topIndex + kPageStep < m_maxTop) {
        // The page's last word becomes the top.
        const size_t top = wordBefore(m_nextPageWord);
        // The page's last word lies kPageSize - 1 words below the old top, so kPageStep must equal
        // that, or number and offset would name different words.
        moveTop(kPageStep);
        showPage(top, kPageSize - 1);
        return;
    }
    do
        lineDown();
    while (m_topIndex < m_maxTop);
}

void IndexWordPager::thumbTrack(int position) {
    const auto clamped = static_cast<uint64_t>(std::clamp(position, 0, kScrollRange));
    const auto target =
        static_cast<uint32_t>(std::min<uint64_t>(clamped * m_maxTop / kScrollRange, m_maxTop));
    // Moves by whole pages until the target is reached or passed, so the top can end beyond it. A
    // target equal to the current top changes nothing, not even the selected row.
    if (target < m_topIndex) {
        do
            pageUp();
        while (m_topIndex > target);
        showPage(m_topWord, 0);
    } else if (target > m_topIndex) {
        do
            pageDown();
        while (m_topIndex < target);
        showPage(m_topWord, kPageSize - 1);
    }
}

// Finds the next word with the prefix's letter at this position and leaves the scan there for the
// next letter. With "apfel", "baum", "birne" and the prefix "bi", position 0 stops at "baum" and
// position 1 at "birne". For "bz" position 1 fails and the scan stays at "baum".
bool IndexWordPager::scanForPrefix(const std::string& prefix, size_t position) {
    uint32_t index = m_topIndex;
    for (size_t word = m_scanWord; index < m_wordCount && word < m_words.size();
         word = wordAfter(word), ++index) {
        // Noted in passing, because searchPrefix needs this offset when the match lies beyond the
        // last possible top.
        if (index == m_maxTop)
            m_lastTopWord = word;
        const std::string_view text = wordAt(word);
        // The list is in order: once the letters already matched change, no later word has them.
        if (position > 0 && (text.size() < position || text[position - 1] != prefix[position - 1]))
            return false;
        if (text.size() > position && text[position] == prefix[position]) {
            m_scanWord = word;
            m_topIndex = index;
            return true;
        }
    }
    return false;
}

bool IndexWordPager::searchPrefix(std::string_view typed) {
    m_topIndex = 0;
    m_scanWord = 0;
    m_lastTopWord = 0;
    const std::string prefix = indexWordPrefix(typed);
    for (size_t position = 0; position < prefix.size(); ++position) {
        if (!scanForPrefix(prefix, position))
            break;
    }
    if (m_topIndex > m_maxTop) {
        // With m_maxTop 80 and a match at word 83, the page starts at 80 and row 3 is selected.
        // True tells the caller of this case.
        const auto row = static_cast<int>(m_topIndex - m_maxTop);
        m_topIndex = m_maxTop;
        showPage(m_lastTopWord, row);
        return true;
    }
    showPage(m_scanWord, 0);
    return false;
}

void IndexWordPager::selectRow(int row) {
    // Limits the row to the page, not to the words on it; selectedWord returns nothing for a row
    // below the last word.
    m_selRow = std::clamp(row, 0, kPageSize - 1);
}

std::vector<std::string_view> IndexWordPager::pageWords() const {
    std::vector<std::string_view> words;
    size_t word = m_topWord;
    for (uint32_t index = m_topIndex;
         words.size() < kPageSize && index < m_wordCount && word < m_words.size(); ++index) {
        words.push_back(wordAt(word));
        word = wordAfter(word);
    }
    return words;
}

std::optional<std::string_view> IndexWordPager::selectedWord() const {
    const std::vector<std::string_view> words = pageWords();
    if (m_selRow < 0 || static_cast<size_t>(m_selRow) >= words.size())
        return std::nullopt;
    return words[static_cast<size_t>(m_selRow)];
}

} // namespace falbrix
