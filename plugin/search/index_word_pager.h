// The index word browser's page over the word list (data.txt): twenty words at a time in file
// order, stepped by lines and pages, placed by a scroll position, and moved to the first word
// that begins with a typed prefix. Walks data.txt word by word in place and never loads it.
#pragma once

#include "plugin/dataset/byte_view.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

class IndexWordPager {
public:
    static constexpr int kPageSize = 20;
    // A page step keeps one word of the old page in view.
    static constexpr uint32_t kPageStep = 19;
    static constexpr int kScrollRange = 5000;

    // wordList is data.txt; wordCount its number of words (DataSet::wordCount). A list of 20
    // words or fewer is shown whole on one page that never moves.
    IndexWordPager(ByteView wordList, uint32_t wordCount);

    // Back to the first word, row 0 selected.
    void reset();
    void lineUp();
    void lineDown();
    void pageUp();
    void pageDown();
    // The scroll box dragged to a position of 0 to kScrollRange: the page moves there in page
    // steps and lands within 18 words of it.
    void thumbTrack(int position);
    // Moves to the first word that begins with the prefix (letters A-Z made small, the umlauts
    // and sharp s spelled out), or to the one that matches the longest leading part of it.
    // True when that word lies on the last page and is selected there rather than shown on top.
    bool searchPrefix(std::string_view typed);
    // The user selected a row of the page.
    void selectRow(int row);

    // The words of the page, at most kPageSize, from the top word on.
    std::vector<std::string_view> pageWords() const;
    int selectedRow() const { return m_selRow; }
    // None when the page has no word in the selected row (an empty list).
    std::optional<std::string_view> selectedWord() const;
    uint32_t topIndex() const { return m_topIndex; }
    // 1-based position of the selected word in the whole list.
    uint32_t selectedPosition() const { return m_topIndex + static_cast<uint32_t>(m_selRow) + 1; }
    uint32_t wordCount() const { return m_wordCount; }
    // Where the scroll box stands for the top word, 0 to kScrollRange.
    int scrollPosition() const;

private:
    // Offsets into data.txt; the end of the file stands for "no word".
    size_t wordAfter(size_t word) const;
    size_t wordBefore(size_t word) const;
    size_t wordsAfter(size_t word, uint32_t count) const;
    std::string_view wordAt(size_t word) const { return m_words.textAt(word); }

    void showPage(size_t top, int row);
    void moveTop(int64_t delta);
    bool scanForPrefix(const std::string& prefix, size_t position);

    ByteView m_words;
    uint32_t m_wordCount;
    uint32_t m_maxTop; // the largest top index: the last page ends with the last word
    size_t m_topWord = 0;
    size_t m_nextPageWord = 0;
    size_t m_scanWord = 0;
    size_t m_lastTopWord = 0; // the word at m_maxTop, noted by the prefix search
    uint32_t m_topIndex = 0;
    int m_selRow = 0;
};

// The prefix as the word list spells it: A-Z made small, "ä" "ö" "ü" "ß" as "ae" "oe" "ue" "ss".
std::string indexWordPrefix(std::string_view typed);

} // namespace falbrix
