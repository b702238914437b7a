/*
 * Checks the files of a search data set against each other and collects what is wrong as a list of
 * faults, going on after a fault where the data still allows it. A Checker reads one data set in a
 * fixed order: the word list, the tree of word records over it, the chains of the structure file,
 * and last the position codes, which need the results of both the tree and the chains. For a
 * collection of shards, one Checker runs per shard, and a final pass compares neighbouring shards
 * and the document numbers. Faults go to a FaultReport, which counts them by kind and keeps a
 * limited number of each. The byte views refer to data the caller owns, which has to outlive the
 * check.
 */
#include "tools/index/data_set_check.h"

#include "common/text/codepage.h"
#include "plugin/dataset/collection_shards.h"
#include "plugin/dataset/file_system.h"
#include "plugin/dataset/shard_list.h"
#include "plugin/dataset/structure_file.h"
#include "plugin/dataset/word_index.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace falbrix {
namespace {

constexpr uint8_t kDeepestLevel = 9;
constexpr uint32_t kLargestCode = 0x7FFFFFFF;
constexpr size_t kMostRecords = 65536; // selfIndex is 16 bits

// Texts quoted in a fault are cut: a damaged file may hold "words" of megabytes.
constexpr size_t kLongestQuote = 60;
// documentPath builds a path in 256 bytes.
constexpr size_t kLongestFileName = 255;

// Cutting before the conversion is sound because Windows-1252 has one byte per character, so the
// cut cannot split one. A text of 61 bytes shows its first 60 and then its full size.
std::string quoted(std::string_view cp1252) {
    if (cp1252.size() > kLongestQuote) {
        return "\"" + cp1252ToUtf8(cp1252.substr(0, kLongestQuote)) + "...\" (" +
               std::to_string(cp1252.size()) + " bytes)";
    }
    return "\"" + cp1252ToUtf8(cp1252) + "\"";
}

// The texts of data.txt or data.toc, each up to its zero byte, found without reading it: records
// may point a thousand times into one long text, and every read then costs its length.
class TextPool {
public:
    // Jumps from zero byte to zero byte with memchr, so the whole file is passed over once. For
    // the bytes "ab", 0, "c", 0 the list becomes 2, 4. Bytes after the last zero leave no entry,
    // which is how isTerminatedAt knows an unfinished text.
    explicit TextPool(ByteView bytes) : m_bytes(bytes) {
        for (size_t at = 0; at < bytes.size(); ++at) {
            const void* zero = std::memchr(bytes.data() + at, 0, bytes.size() - at);
            if (zero == nullptr) {
                break;
            }
            at = static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes.data());
            m_zeros.push_back(static_cast<uint32_t>(at));
        }
    }
    // The text at offset, up to its zero byte or the end of the file; empty outside it.
    std::string_view at(uint32_t offset) const {
        if (offset >= m_bytes.size()) {
            return {};
        }
        // The first zero byte at or after offset ends the text. With zeros at 2 and 4, offset 1
        // gives one byte, and offset 2, itself a zero byte, gives an empty text.
        const auto zero = std::lower_bound(m_zeros.begin(), m_zeros.end(), offset);
        const size_t end = zero == m_zeros.end() ? m_bytes.size() : *zero;
        return {reinterpret_cast<const char*>(m_bytes.data()) + offset, end - offset};
    }
    // The list ascends, so a zero byte follows offset exactly when the last one does not lie
    // before it. An offset beyond the last zero, or a file without one, gives false.
    bool isTerminatedAt(uint32_t offset) const {
        return !m_zeros.empty() && offset <= m_zeros.back();
    }

private:
    ByteView m_bytes;
    std::vector<uint32_t> m_zeros; // where the zero bytes are, ascending
};

std::string outside(uint32_t index, size_t count, const char* unit) {
    return std::to_string(index) + " lies outside the file (" + std::to_string(count) + " " + unit +
           ")";
}

// What a document index stands for, once the collection chain has been read.
struct DocumentInfo {
    std::string fileName;     // Windows-1252
    // Also none for a document whose name is empty, too long or leads out of the folder. Page
    // numbers are then checked for 0 only, as there is no last page to compare with.
    std::optional<int> pages; // none when the file cannot be read
};

// A word's run of codes in data.re1, as entry indexes.
struct CodeRange {
    // Held in 64 bits, and end is exclusive: first 8 with 2 codes gives end 10. Only runs that lie
    // wholly inside data.re1 become a CodeRange, so checkPositions can read the entries without a
    // further test.
    uint64_t first;
    uint64_t end;
    uint32_t word; // its record in data.idx
};

// One instance serves one data set and one call of run, as its tables are filled along the way and
// not all of them are reset.
class Checker {
public:
    // m_structure is given a pointer into m_re0, so m_re0 has to be declared before it: members
    // are initialised in the order of their declaration, not of this list. The files, the page
    // counter and the report are held by reference and must outlive the checker.
    Checker(const DataSetBytes& files, const PageCounter& pageCount, FaultReport& report,
            std::string folder)
        : m_files(files), m_pageCount(pageCount), m_report(report), m_folder(std::move(folder)),
          m_re0(files.re0.data(), files.re0.data() + files.re0.size()),
          m_index(files.idx, files.txt, files.re1),
          m_structure(m_re0.data(), m_re0.size(), files.toc), m_words(files.txt),
          m_texts(files.toc) {}

    // The order matters. checkWordList fills m_wordStart and m_wordCount for checkWordTree, which
    // gathers m_codeRanges; checkStructure fills m_documents; checkPositions then holds the code
    // ranges against the documents. Run earlier, it would find no ranges, or call each code's
    // document unlisted.
    void run() {
        checkSizes();
        checkWordList();
        checkWordTree();
        checkStructure();
        checkPositions();
    }

private:
    void fault(FaultKind kind, const char* file, std::optional<uint32_t> record,
               std::string message) {
        m_report.add({kind, file, record, std::move(message), m_folder});
    }

    // A remainder is a fault but does not stop the check.
    void checkSizes() {
        const std::pair<const char*, std::pair<size_t, size_t>> sizes[] = {
            {"data.idx", {m_files.idx.size(), WordRecord::kSize}},
            {"data.re1", {m_files.re1.size(), kPositionCodeSize}},
            {"data.re0", {m_files.re0.size(), StructureRecord::kSize}}};
        for (const auto& [file, size] : sizes) {
            if (size.first % size.second != 0) {
                fault(FaultKind::PartialRecord, file, std::nullopt,
                      "the size " + std::to_string(size.first) + " is no multiple of " +
                          std::to_string(size.second) + "; the last bytes are no whole record");
            }
        }
    }

    // Words one after the other, each with its zero byte, in ascending byte order. Where the
    // words begin is kept as one bit per byte of data.txt.
    void checkWordList() {
        // compareWords must give less than 0 for each pair of neighbours, so a word that appears
        // twice is out of order as well. A faulty word still becomes the one its successor is
        // compared with.
        const ByteView& txt = m_files.txt;
        m_wordStart.assign(txt.size(), false);
        std::optional<std::string_view> previous;
        for (size_t offset = 0; offset < txt.size();) {
            const std::string_view word = txt.textAt(offset);
            const auto at = static_cast<uint32_t>(offset);
            // A word that reaches exactly to the end of the file has met no zero byte: in "ab", 0,
            // "cd" the word at 3 has 2 bytes, and 3 + 2 is the file's size of 5.
            if (offset + word.size() == txt.size()) {
                fault(FaultKind::UnterminatedWord, "data.txt", at,
                      "the last word has no terminating zero byte");
            }
            if (word.empty()) {
                fault(FaultKind::EmptyWord, "data.txt", at, "an empty word");
            } else if (previous && compareWords(*previous, word) >= 0) {
                fault(FaultKind::WordOutOfOrder, "data.txt", at,
                      quoted(word) + " does not sort after " + quoted(*previous));
            }
            // Marked even when the word is empty, unsorted or unterminated, so that a record
            // naming it does not earn a second fault for the same damage.
            m_wordStart[offset] = true;
            ++m_wordCount;
            previous = word;
            offset += word.size() + 1;
        }
    }

    // Takes offsets straight from the records, so one beyond data.txt has to give false instead of
    // reading past the table.
    bool isWordStart(uint32_t offset) const {
        return offset < m_wordStart.size() && m_wordStart[offset];
    }

    // Every record reached once from the root, the words in order, each word with one record.
    void checkWordTree() {
        // Walks the tree from record 0 with its own stack instead of recursion, so a tree that has
        // degenerated into a long list cannot exhaust the call stack. No words and no records
        // together are a valid, empty index.
        const uint32_t count = m_index.recordCount();
        if (count == 0) {
            if (m_wordCount != 0) {
                fault(FaultKind::NoWordRecords, "data.idx", std::nullopt,
                      "no records, but data.txt holds " + std::to_string(m_wordCount) + " words");
            }
            // Leaves m_codeRanges empty, so checkPositions has nothing to do either.
            return;
        }
        m_wordHasRecord.assign(m_wordStart.size(), false);
        m_ownsItsWord.assign(count, false);
        std::vector<bool> reached(count, false);
        // Holds just the links that lead to an existing record not reached before. What remains is
        // a true tree without loops, which is what checkTreeOrder relies on to come to an end. 0
        // stands for no child, as the root is nobody's child.
        std::vector<std::pair<uint32_t, uint32_t>> children(count, {0, 0}); // the sound ones
        std::vector<uint32_t> pending = {0};
        reached[0] = true;
        while (!pending.empty()) {
            const uint32_t i = pending.back();
            pending.pop_back();
            // No test for an empty result is needed: only indexes below count are put on the
            // stack.
            const WordRecord r = *m_index.record(i);
            checkWordRecord(i, r);
            const std::pair<const char*, uint32_t> links[] = {{"left", r.left}, {"right", r.right}};
            for (const auto& [side, child] : links) {
                if (child == 0) {
                    continue;
                }
                if (child >= count) {
                    fault(FaultKind::ChildOutsideTheFile, "data.idx", i,
                          std::string(side) + " child " + outside(child, count, "records"));
                } else if (reached[child]) {
                    fault(FaultKind::ChildReachedTwice, "data.idx", i,
                          std::string(side) + " child " + std::to_string(child) +
                              " is reached a second time (a loop, or a subtree shared)");
                } else {
                    // Marked when pushed, not when popped, so two links to one record cannot both
                    // put it on the stack. Each record is thus visited once at most, whatever the
                    // links say.
                    reached[child] = true;
                    (std::string_view(side) == "left" ? children[i].first : children[i].second) =
                        child;
                    pending.push_back(child);
                }
            }
        }
        // Unreached records are reported here and otherwise left alone: their words and positions
        // are not checked.
        for (uint32_t i = 0; i < count; ++i) {
            if (!reached[i]) {
                fault(FaultKind::UnreachedWordRecord, "data.idx", i,
                      "no path from the root reaches the record");
            }
        }
        checkTreeOrder(children);
        // Only reached records mark their word, so a word named solely by an unreached record is
        // reported here too.
        for (size_t offset = 0; offset < m_wordStart.size(); ++offset) {
            if (m_wordStart[offset] && !m_wordHasRecord[offset]) {
                const auto at = static_cast<uint32_t>(offset);
                fault(FaultKind::WordWithoutRecord, "data.txt", at,
                      quoted(m_words.at(at)) + " has no record in data.idx");
            }
        }
    }

    // The first record visited that names a word owns it; a later one is the fault. Visits take
    // the right child before the left, since the stack gives back what was pushed last: a root 0
    // with left 1 and right 2 is visited as 0, 2, 1.
    void checkWordRecord(uint32_t i, const WordRecord& r) {
        if (!isWordStart(r.wordOffset)) {
            fault(FaultKind::WordOffsetNotAWord, "data.idx", i,
                  "word offset " + std::to_string(r.wordOffset) +
                      " is not where a word of data.txt begins");
        } else if (m_wordHasRecord[r.wordOffset]) {
            fault(FaultKind::WordWithTwoRecords, "data.idx", i,
                  quoted(m_words.at(r.wordOffset)) + " has a record already");
        } else {
            m_wordHasRecord[r.wordOffset] = true;
            m_ownsItsWord[i] = true;
        }
        // Added in 64 bits because a damaged record could wrap a 32-bit sum: 4294967295 plus 2
        // would become 1 and seem to lie inside the file.
        const uint64_t end = static_cast<uint64_t>(r.firstPosition) + r.positionCount;
        const size_t codes = m_files.re1.size() / kPositionCodeSize;
        // end is exclusive, so it may equal the number of codes: of 10 codes, a run of 2 from 8 is
        // in order, a run of 3 is not. The division above leaves out a partial code at the end of
        // the file.
        if (end > codes) {
            fault(FaultKind::PositionsOutsideTheFile, "data.idx", i,
                  "positions " + std::to_string(r.firstPosition) + " to " + std::to_string(end) +
                      " lie outside data.re1 (" + std::to_string(codes) + " codes)");
        } else if (r.positionCount != 0) {
            // Recorded even when the record's word is faulty, so its codes are still checked.
            m_codeRanges.push_back({r.firstPosition, end, i});
        }
    }

    // An in-order walk over the sound links must meet the words in strictly ascending order.
    // Records whose word is no word of data.txt, or is another record's, are faults already and
    // left out: a thousand records on one long word would each be compared along all of it.
    void checkTreeOrder(const std::vector<std::pair<uint32_t, uint32_t>>& children) {
        std::vector<uint32_t> stack;
        uint32_t current = 0;
        // Says whether current is a record still to be entered. The index alone cannot tell, since
        // 0 is the root at the start and "no child" afterwards. For a root 0 with left 1 and right
        // 2, the walk stacks 0 and 1, takes 1, then 0, then enters 2.
        bool descend = true;
        std::optional<std::string_view> previous;
        while (descend || !stack.empty()) {
            while (descend) {
                stack.push_back(current);
                descend = children[current].first != 0;
                current = children[current].first;
            }
            const uint32_t i = stack.back();
            stack.pop_back();
            if (m_ownsItsWord[i]) {
                const std::string_view word = m_words.at(m_index.record(i)->wordOffset);
                if (previous && compareWords(*previous, word) >= 0) {
                    fault(FaultKind::TreeOutOfOrder, "data.idx", i,
                          quoted(word) + " is out of order in the tree: it follows " +
                              quoted(*previous));
                }
                // Moves on after a fault as well, so the next word is compared with the misplaced
                // one. Records left out do not touch it.
                previous = word;
            }
            descend = children[i].second != 0;
            current = children[i].second;
        }
    }

    void checkStructure() {
        const uint32_t count = m_structure.recordCount();
        if (count == 0) {
            fault(FaultKind::NoHeadRecord, "data.re0", std::nullopt, "no head record");
            return;
        }
        // Reported once, and the walks go on over all the records.
        if (count > kMostRecords) {
            fault(FaultKind::TooManyRecords, "data.re0", std::nullopt,
                  std::to_string(count) + " records; selfIndex can number " +
                      std::to_string(kMostRecords));
        }
        m_owner.assign(count, kNoChain);
        // Looks at each record by its index, before the chains are followed, so records that no
        // chain reaches are covered as well.
        for (uint32_t i = 0; i < count; ++i) {
            checkRecordBasics(i, *m_structure.structureRecord(i));
        }
        m_owner[0] = kHead;
        const StructureRecord head = *m_structure.structureRecord(0);
        // The chain cannot be walked from such a start. m_documents then stays empty, so no
        // document chain is followed, and the other records are reported as belonging to no chain.
        if (head.first >= count) {
            fault(FaultKind::CollectionOutsideTheFile, "data.re0", 0,
                  "first (the collection chain) " + outside(head.first, count, "records"));
        } else if (head.first != 0) {
            checkCollectionChain(head.first);
        }
        checkGroupWalkStart(head);
        // The collection chain is complete by now, so its records are claimed before those of the
        // documents. The map goes by ascending document index, which makes it repeatable which of
        // two chains claims a shared record first.
        for (const auto& [document, info] : m_documents) {
            checkDocumentChain(document, info);
        }
        for (uint32_t i = 1; i < count; ++i) {
            if (m_owner[i] == kNoChain) {
                fault(FaultKind::RecordOfNoChain, "data.re0", i, "no chain reaches the record");
            }
        }
    }

    // The group filter walks from the record the head's level names, and takes the records one
    // level below it for the groups: that is the collection's root heading, where the contents
    // begin, or nothing at all without contents. Anywhere else the groups it finds are not the
    // collection's, and a selection finds nothing or everything.
    void checkGroupWalkStart(const StructureRecord& head) {
        if (head.first != 0 && head.level != head.first) {
            fault(FaultKind::GroupWalkNotAtTheRoot, "data.re0", 0,
                  "level (where the group walk begins) is " + std::to_string(head.level) +
                      ", not " + std::to_string(head.first) +
                      ", the root heading where the collection chain begins");
        } else if (head.first == 0 && (head.level != 0 || head.next != 0)) {
            fault(FaultKind::GroupWalkNotAtTheRoot, "data.re0", 0,
                  "level (where the group walk begins) is " + std::to_string(head.level) +
                      " and next " + std::to_string(head.next) +
                      ", but the collection has no contents: both must be 0");
        }
    }

    void checkRecordBasics(uint32_t i, const StructureRecord& r) {
        // A record numbered 65536 or higher cannot match in 16 bits, so an oversized file gets
        // this fault for each of those records, besides the one for its size.
        if (r.selfIndex != i) {
            fault(FaultKind::WrongSelfIndex, "data.re0", i,
                  "selfIndex is " + std::to_string(r.selfIndex));
        }
        const size_t tocSize = m_files.toc.size();
        if (i == 0) {
            return; // the head record's text and level are not read as such
        }
        if (r.textOffset >= tocSize) {
            fault(FaultKind::TextOutsideThePool, "data.re0", i,
                  "text offset " + std::to_string(r.textOffset) + " lies outside data.toc (" +
                      std::to_string(tocSize) + " bytes)");
        } else if (!m_texts.isTerminatedAt(r.textOffset)) {
            // The offset lies inside the file but behind its last zero byte. Reading such a text
            // as a C string would run past the end.
            fault(FaultKind::UnterminatedText, "data.re0", i,
                  "the text runs to the end of data.toc without a zero byte");
        }
        if (r.level > kDeepestLevel) {
            fault(FaultKind::LevelTooDeep, "data.re0", i,
                  "level " + std::to_string(r.level) + " is deeper than the " +
                      std::to_string(kDeepestLevel) + " the trees show");
        }
    }

    // Stored one record after the other; levels rise by one at most.
    void checkCollectionChain(uint32_t start) {
        // Since each step must go to i + 1, the walk moves forward only and needs no test for
        // loops. It claims records without looking at their owner because it runs before the
        // document chains.
        const uint32_t count = m_structure.recordCount();
        std::optional<uint8_t> previousLevel;
        for (uint32_t i = start;;) {
            const StructureRecord r = *m_structure.structureRecord(i);
            m_owner[i] = kCollectionChain;
            checkLevelRise(i, r.level, previousLevel);
            previousLevel = r.level;
            // A target of 0 marks a heading; other values are the index of the document's record.
            if (r.target != 0) {
                noteDocument(i, r.target);
            }
            if (r.next == 0) {
                break;
            }
            // Tested before the range, so an index beyond the file is mostly reported as not
            // consecutive. With 10 records, record 9 pointing to 50 is that fault, while record 9
            // pointing to 10 gets the one below.
            if (r.next != i + 1) {
                fault(FaultKind::CollectionChainNotConsecutive, "data.re0", i,
                      "next is " + std::to_string(r.next) +
                          "; the collection chain must go on with the following record, " +
                          std::to_string(i + 1));
                break;
            }
            if (r.next >= count) {
                fault(FaultKind::NextOutsideTheFile, "data.re0", i,
                      "next " + outside(r.next, count, "records"));
                break;
            }
            i = r.next;
        }
    }

    // Without a previous level, as at the start of the collection chain, each level passes. After
    // level 2, level 3 is allowed and 4 is a fault; falling back by several levels at once is
    // allowed.
    void checkLevelRise(uint32_t i, uint8_t level, std::optional<uint8_t> previous) {
        if (previous && level > *previous + 1) {
            fault(FaultKind::LevelRisesTooFast, "data.re0", i,
                  "level " + std::to_string(level) + " follows level " + std::to_string(*previous) +
                      "; levels rise by one at most");
        }
    }

    void noteDocument(uint32_t chainRecord, uint32_t document) {
        const uint32_t count = m_structure.recordCount();
        if (document >= count) {
            fault(FaultKind::DocumentOutsideTheFile, "data.re0", chainRecord,
                  "target (the document) " + outside(document, count, "records"));
            return;
        }
        // A document may be listed under several headings. Its file is opened and its faults are
        // reported the first time only.
        if (m_documents.count(document) != 0) {
            return;
        }
        const std::string_view fileName =
            m_texts.at(m_structure.structureRecord(document)->textOffset);
        if (fileName.size() > kLongestFileName) {
            fault(FaultKind::FileNameTooLong, "data.re0", document,
                  "the file name " + quoted(fileName) + " is longer than the " +
                      std::to_string(kLongestFileName) + " bytes a document path holds");
            // The document is kept without name or pages. It still counts as listed, so its chain
            // is followed and its codes are not reported as those of an unknown document.
            m_documents.emplace(document, DocumentInfo{});
            return;
        }
        DocumentInfo info{std::string(fileName), std::nullopt};
        std::string whyNot;
        if (info.fileName.empty()) {
            fault(FaultKind::DocumentWithoutFileName, "data.re0", document,
                  "the document has no file name");
        } else if (!staysInsideFolder(info.fileName)) {
            // Nothing outside the collection is opened, not even to count its pages.
            fault(FaultKind::DocumentOutsideTheCollection, "data.re0", document,
                  quoted(info.fileName) + " leads out of the collection folder");
        } else if (info.pages = m_pageCount(info.fileName, whyNot); !info.pages) {
            fault(FaultKind::UnreadableDocument, "data.re0", document,
                  quoted(info.fileName) + " " + whyNot);
        }
        // Stored whatever the outcome above, for the same reason: one unreadable file should not
        // turn each code that names it into a fault.
        m_documents.emplace(document, std::move(info));
    }

    // Pages in the structure file count from 1, so in a document of 12 pages 12 is the last valid
    // one. The position codes count from 0 instead, see checkCode.
    void checkPage(uint32_t i, uint16_t page, const DocumentInfo& info, const char* what) {
        if (page == 0) {
            fault(FaultKind::EntryWithoutPage, "data.re0", i,
                  std::string(what) + " without a page");
        } else if (info.pages && page > *info.pages) {
            fault(FaultKind::PageBeyondTheDocument, "data.re0", i,
                  std::string(what) + " at page " + std::to_string(page) + ", beyond the " +
                      std::to_string(*info.pages) + " pages of " + quoted(info.fileName));
        }
    }

    // Title at level 0, then page entries (levels from 1, pages ascending) and keyword
    // entries (headings at level 2, keywords deeper), without loops. Each record is claimed by
    // the first chain that reaches it; a chain that runs into a record of another one ends
    // there, so the walks of all chains together meet each record once.
    void checkDocumentChain(uint32_t document, const DocumentInfo& info) {
        const uint32_t count = m_structure.recordCount();
        // Claimed so that it does not count as a record of no chain. An owner it already has is
        // left in place.
        if (m_owner[document] == kNoChain) {
            m_owner[document] = kDocumentRecord;
        }
        const uint32_t title = m_structure.structureRecord(document)->first;
        // 0 is the head record and can be no title, so it means there is none. Without a title
        // there is no chain to follow.
        if (title == 0 || title >= count) {
            fault(FaultKind::TitleOutsideTheFile, "data.re0", document,
                  "first (the title record) " +
                      (title == 0 ? std::string("is 0") : outside(title, count, "records")));
            return;
        }
        const auto chain = static_cast<int32_t>(document);
        // The two kinds of entry keep their own running level, so a keyword after a deep page
        // entry is not measured against it. The start values let the first page entry be at level
        // 1 at most and the first keyword entry at level 2 at most.
        uint8_t pageLevel = 0;
        uint8_t keywordLevel = 1;
        uint16_t lastPage = 0;
        for (uint32_t i = title;;) {
            // Meeting this chain's own mark is a loop, another mark is a collision. Both must end
            // the walk: going on would circle forever in the first case and walk the other chain's
            // records again in the second.
            if (m_owner[i] == chain) {
                fault(FaultKind::ChainLoop, "data.re0", i,
                      "the chain of document " + std::to_string(document) +
                          " loops back to this record");
                break;
            }
            if (m_owner[i] != kNoChain) {
                fault(FaultKind::RecordOfTwoChains, "data.re0", i,
                      "the record belongs to two chains");
                break;
            }
            m_owner[i] = chain;
            const StructureRecord r = *m_structure.structureRecord(i);
            // Of the title only the level is checked, not its kind or page.
            if (i == title) {
                if (r.level != 0) {
                    fault(FaultKind::TitleNotAtLevelZero, "data.re0", i,
                          "a title record at level " + std::to_string(r.level) + ", not 0");
                }
            } else if (r.isPageEntry()) {
                checkLevelRise(i, r.level, pageLevel);
                // checkLevelRise lets a fall to 0 pass, so level 0, which belongs to the title,
                // needs its own test.
                if (r.level == 0) {
                    fault(FaultKind::PageEntryAtLevelZero, "data.re0", i,
                          "a page entry at level 0");
                }
                checkPage(i, r.target, info, "a page entry");
                // Several entries may share a page; only going back is a fault.
                if (r.target < lastPage) {
                    fault(FaultKind::PagesOutOfOrder, "data.re0", i,
                          "a page entry at page " + std::to_string(r.target) +
                              " after one at page " + std::to_string(lastPage) +
                              "; page entries go in page order");
                }
                // Keeps the highest page so far, so one step back does not lower the bar: for the
                // pages 5, 3, 4 both 3 and 4 are reported, each against 5.
                lastPage = std::max(lastPage, r.target);
                pageLevel = r.level;
            } else if (r.isKeywordEntry()) {
                checkLevelRise(i, r.level, keywordLevel);
                if (r.level < 2) {
                    fault(FaultKind::KeywordAboveTheHeadings, "data.re0", i,
                          "a keyword entry at level " + std::to_string(r.level) +
                              "; register headings are at level 2");
                }
                // Headings at level 2 need no page; the keywords below them do.
                if (r.level > 2) {
                    checkPage(i, r.target, info, "a keyword");
                }
                keywordLevel = r.level;
            } else {
                // The walk goes on, so the records behind an unknown kind are still checked and
                // claimed.
                fault(FaultKind::WrongKindInAChain, "data.re0", i,
                      "kind " + std::to_string(r.kind) +
                          " in a document chain (1 page entry, 2 keyword entry)");
            }
            if (r.next == 0) {
                break;
            }
            if (r.next >= count) {
                fault(FaultKind::NextOutsideTheFile, "data.re0", i,
                      "next " + outside(r.next, count, "records"));
                break;
            }
            i = r.next;
        }
    }

    // Every code of every reachable word names a listed document and one of its pages. Words
    // may share codes; each entry of data.re1 is looked at once, for the first word whose run
    // holds it.
    void checkPositions() {
        // Sorted by start, the runs can be passed over once with a single mark of how far the
        // codes are done. Runs with the same start may come in either order, so which of their
        // words a fault names is not fixed.
        std::sort(m_codeRanges.begin(), m_codeRanges.end(),
                  [](const CodeRange& a, const CodeRange& b) { return a.first < b.first; });
        uint64_t checkedUpTo = 0;
        for (const CodeRange& range : m_codeRanges) {
            // For the runs 0 to 5 and 3 to 8, the second one starts at 5. A run that lies wholly
            // inside an earlier one gives an empty loop.
            for (uint64_t entry = std::max(range.first, checkedUpTo); entry < range.end; ++entry) {
                checkCode(range.word, m_files.re1.read<PositionCode>(entry * kPositionCodeSize));
            }
            // The maximum is needed for nested runs: after 0 to 10, a run 3 to 5 must not pull the
            // mark back to 5.
            checkedUpTo = std::max(checkedUpTo, range.end);
        }
    }

    void checkCode(uint32_t word, PositionCode code) {
        // at.page counts from 0: in a document of 12 pages 11 is the last one, and 12 is reported
        // as page 13.
        const SplitCode at = splitCode(code);
        if (code > kLargestCode) {
            fault(FaultKind::CodeAboveTheSignedRange, "data.idx", word,
                  "position code " + std::to_string(code) + " is 2^31 or more");
            // Such a code gets this one fault; its document and page are not looked at.
            return;
        }
        const auto document = m_documents.find(at.document);
        if (document == m_documents.end()) {
            fault(FaultKind::CodeOfAnUnlistedDocument, "data.idx", word,
                  "position code " + std::to_string(code) + " of " + wordOf(word) +
                      " names document " + std::to_string(at.document) +
                      ", which the collection chain does not list");
        } else if (document->second.pages &&
                   at.page >= static_cast<uint32_t>(*document->second.pages)) {
            fault(FaultKind::CodeBeyondTheDocumentsPages, "data.idx", word,
                  "position code " + std::to_string(code) + " of " + wordOf(word) + " names page " +
                      std::to_string(at.page + 1) + " of " + quoted(document->second.fileName) +
                      ", which has " + std::to_string(*document->second.pages) + " pages");
        }
    }

    // The record must exist, which holds for the records checkPositions passes on. If its word
    // offset lies outside data.txt, the result is a pair of empty quotes.
    std::string wordOf(uint32_t record) const {
        return quoted(m_words.at(m_index.record(record)->wordOffset));
    }

    // Negative, so that they cannot be taken for a document index, which m_owner holds in the same
    // place.
    static constexpr int32_t kNoChain = -1;
    static constexpr int32_t kHead = -2;
    static constexpr int32_t kCollectionChain = -3;
    static constexpr int32_t kDocumentRecord = -4;

    const DataSetBytes& m_files;
    const PageCounter& m_pageCount;
    FaultReport& m_report;
    std::string m_folder;             // the shard's, named in its faults
    std::vector<unsigned char> m_re0; // StructureFile reads a writable copy
    WordIndex m_index;
    StructureFile m_structure;
    TextPool m_words;                  // data.txt
    TextPool m_texts;                  // data.toc
    std::vector<bool> m_wordStart;     // per byte of data.txt: a word begins there
    std::vector<bool> m_wordHasRecord; // per byte of data.txt: a record names the word there
    std::vector<bool> m_ownsItsWord;   // per record of data.idx: the first to name its word
    size_t m_wordCount = 0;
    std::vector<CodeRange> m_codeRanges; // of the reachable words, inside data.re1
    std::vector<int32_t> m_owner;        // per record: the chain it belongs to (a document index)
    // The documents the collection chain lists, by the index of their record, each entered once by
    // noteDocument.
    std::map<uint32_t, DocumentInfo> m_documents;
};

// text is a view into the data set's data.toc, not a copy.
struct OpenHeading {
    uint8_t level;
    std::string_view text;
};

// The headings of a data set's collection chain still open at its end, the root heading first.
std::vector<OpenHeading> headingsOpenAtTheEnd(const StructureFile& structure) {
    // Works as a stack: a record closes the headings at its own level or deeper, and a heading
    // then opens itself. After headings at levels 0, 1, 2 and 1, those open are the first and the
    // last. A document closes headings in the same way but is not put on the stack.
    std::vector<OpenHeading> open;
    structure.walkChain(structure.collectionStart(), [&](uint32_t, const StructureRecord& r) {
        while (!open.empty() && open.back().level >= r.level) {
            open.pop_back();
        }
        if (r.target == 0) {
            open.push_back({r.level, structure.recordText(r)});
        }
        return true;
    });
    return open;
}

// How the shards join: each one's continued headings stand for the headings open at the end of
// the one before, and the documents' numbers leave every code of the collection below 2^31.
void checkShardJoins(const CollectionBytes& collection, FaultReport& report) {
    // Read from copies, as the structure reader writes the register's mark into its bytes.
    std::vector<std::vector<unsigned char>> re0s;
    // The structure readers are given pointers into these copies, so the copies are declared
    // before shards and are destroyed after it.
    re0s.reserve(collection.dataSets.size());
    CollectionShards shards;
    // continuedHeadings needs an entry for each data set, as it is read by the same index.
    for (size_t shard = 0; shard < collection.dataSets.size(); ++shard) {
        const DataSetBytes& files = collection.dataSets[shard];
        re0s.emplace_back(files.re0.data(), files.re0.data() + files.re0.size());
        shards.add(StructureFile(re0s.back().data(), re0s.back().size(), files.toc),
                   WordIndex(files.idx, files.txt, files.re1), collection.continuedHeadings[shard]);
    }
    for (size_t shard = 1; shard < shards.size(); ++shard) {
        // Looking one shard back is enough: that shard repeats at its own start the headings it
        // continued, so its chain alone gives those open at its end.
        const std::vector<OpenHeading> open = headingsOpenAtTheEnd(shards[shard - 1].structure);
        const StructureFile& structure = shards[shard].structure;
        const uint32_t continued = shards[shard].continuedHeadings;
        const std::string folder = shardFolderName(shard + 1);
        uint32_t position = 0;
        structure.walkChain(
            structure.collectionStart(), [&](uint32_t index, const StructureRecord& r) {
                // Only the first records of the chain are compared, as many as the shard list
                // names. They may be fewer than the open headings: if levels 0 and 1 are open and
                // one heading is continued, only level 0 has to be repeated.
                if (position == continued) {
                    return false;
                }
                // Place by place, the record must be a heading with the level and text of the open
                // one. The first test also guards the access to open when more headings are
                // continued than were open.
                if (position >= open.size() || r.target != 0 || r.level != open[position].level ||
                    structure.recordText(r) != open[position].text) {
                    report.add({FaultKind::HeadingNotContinued, "data.re0", index,
                                "the continued heading " + quoted(structure.recordText(r)) +
                                    " at level " + std::to_string(r.level) +
                                    " is no heading open where the data set "
                                    "before ends",
                                folder});
                }
                ++position;
                return true;
            });
        // The chain ended before the number from the shard list was reached. This fault names no
        // record, as the missing ones do not exist.
        if (position < continued) {
            report.add({FaultKind::HeadingNotContinued, "data.re0", std::nullopt,
                        "the shard list names " + std::to_string(continued) +
                            " continued headings; the collection chain holds " +
                            std::to_string(position) + " records",
                        folder});
        }
    }
    // Without shards there is no last one, and size() - 1 below would wrap around.
    if (shards.empty()) {
        return;
    }
    // Document indexes begin anew in each shard; the base of a shard turns them into numbers of
    // the collection. Only the last shard is measured here.
    uint32_t largest = 0;
    const StructureFile& last = shards[shards.size() - 1].structure;
    last.walkChain(last.collectionStart(), [&](uint32_t, const StructureRecord& r) {
        largest = std::max<uint32_t>(largest, r.target);
        return true;
    });
    const uint64_t number = uint64_t{shards[shards.size() - 1].documentBase} + largest;
    // Tests the last code a document could have, whatever its real page count: number 3 takes the
    // codes from 3 to just below 4 times kPagesPerDocument. The sum is made in 64 bits so that it
    // cannot wrap before the comparison.
    if (number * kPagesPerDocument + kPagesPerDocument - 1 > kLargestCode) {
        report.add({FaultKind::DocumentsBeyondTheCodes, kShardListName, std::nullopt,
                    "the shards number their documents up to " + std::to_string(number) +
                        "; the codes of a document above " +
                        std::to_string(kLargestCode / kPagesPerDocument - 1) + " are beyond 2^31",
                    ""});
    }
}

} // namespace

// The views are matched to the members by position and all have the same type, so a changed order
// would compile and mix up the files. Nothing is copied: files must outlive the result.
DataSetBytes DataSetBytes::of(const DataSetFiles& files) {
    return {{files.idx.data(), files.idx.size()},
            {files.txt.data(), files.txt.size()},
            {files.re1.data(), files.re1.size()},
            {files.toc.data(), files.toc.size()},
            {files.re0.data(), files.re0.size()}};
}

DataSetBytes DataSetBytes::of(const DataSet& dataSet) {
    return {dataSet.idx().bytes(), dataSet.txt().bytes(), dataSet.re1().bytes(),
            dataSet.toc().bytes(), dataSet.re0().bytes()};
}

CollectionBytes CollectionBytes::of(const CollectionFiles& files) {
    CollectionBytes bytes{{}, files.continuedHeadings};
    for (const DataSetFiles& dataSet : files.dataSets) {
        bytes.dataSets.push_back(DataSetBytes::of(dataSet));
    }
    return bytes;
}

// Both lists grow together, which keeps the entry for a data set and its continued headings at the
// same index, as checkShardJoins needs.
CollectionBytes CollectionBytes::of(const CollectionData& data) {
    CollectionBytes bytes;
    for (size_t shard = 0; shard < data.shardCount(); ++shard) {
        bytes.dataSets.push_back(DataSetBytes::of(data.dataSet(shard)));
        bytes.continuedHeadings.push_back(data.shards()[shard].continuedHeadings);
    }
    return bytes;
}

// Gives texts such as "data.idx record 7: ..." with the shard's folder in front if there is one.
// Faults in data.txt carry a byte offset instead of a record index.
std::string DataSetFault::describe() const {
    std::string text = folder.empty() ? file : folder + "/" + file;
    if (record) {
        text += (file == "data.txt" ? " offset " : " record ") + std::to_string(*record);
    }
    return text + ": " + message;
}

// Each fault is counted, but only the first kShownPerKind of a kind are kept, so a badly damaged
// file with a great many faults cannot fill the memory with messages.
void FaultReport::add(DataSetFault fault) {
    ++m_total;
    const auto counted =
        std::find_if(m_counts.begin(), m_counts.end(),
                     [&](const std::pair<FaultKind, size_t>& c) { return c.first == fault.kind; });
    // The first fault of a kind opens its count, so m_counts lists the kinds in the order they
    // were first found.
    if (counted == m_counts.end()) {
        m_counts.emplace_back(fault.kind, 1);
    } else if (++counted->second > kShownPerKind) {
        return;
    }
    m_kept.push_back(std::move(fault));
}

// Groups the kept faults by kind, in the order the kinds first appeared, and keeps the order of
// finding within a kind. If 3 more were counted than kept, a line saying so closes the group.
std::vector<std::string> FaultReport::lines() const {
    std::vector<std::string> lines;
    for (const auto& [kind, count] : m_counts) {
        for (const DataSetFault& fault : m_kept) {
            if (fault.kind == kind) {
                lines.push_back(fault.describe());
            }
        }
        if (count > kShownPerKind) {
            lines.push_back("  ... and " + std::to_string(count - kShownPerKind) +
                            " more of this kind");
        }
    }
    return lines;
}

FaultReport checkDataSet(const DataSetBytes& files, const PageCounter& pageCount) {
    FaultReport report;
    Checker(files, pageCount, report, "").run();
    return report;
}

// The shards share one report, so the limit per kind holds for the whole collection, not for each
// shard. The first data set has no folder name; the second is named with shardFolderName(2).
FaultReport checkCollection(const CollectionBytes& collection, const PageCounter& pageCount) {
    FaultReport report;
    for (size_t shard = 0; shard < collection.dataSets.size(); ++shard) {
        Checker(collection.dataSets[shard], pageCount, report,
                shard == 0 ? "" : shardFolderName(shard + 1))
            .run();
    }
    // Runs even if single shards have faults, and comes last, so its own kinds of fault stand at
    // the end of the report.
    checkShardJoins(collection, report);
    return report;
}

} // namespace falbrix
