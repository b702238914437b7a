#include "data_set_check.h"

#include "byte_view.h"
#include "codepage.h"
#include "structure_file.h"
#include "word_index.h"

#include <cstring>
#include <map>
#include <set>

namespace falbrix {
namespace {

constexpr uint8_t kDeepestLevel = 9;
constexpr uint32_t kLargestCode = 0x7FFFFFFF;
constexpr size_t kMostRecords = 65536; // selfIndex is 16 bits

std::string quoted(std::string_view cp1252) {
    return "\"" + cp1252ToUtf8(cp1252) + "\"";
}

std::string outside(uint32_t index, size_t count, const char* unit) {
    return std::to_string(index) + " lies outside the file (" + std::to_string(count) + " " + unit +
           ")";
}

// What a document index stands for, once the collection chain has been read.
struct DocumentInfo {
    std::string fileName;     // Windows-1252
    std::optional<int> pages; // none when the file cannot be read
};

class Checker {
public:
    Checker(const DataSetFiles& files, const PageCounter& pageCount)
        : m_files(files), m_pageCount(pageCount), m_re0(files.re0),
          m_index({files.idx.data(), files.idx.size()}, {files.txt.data(), files.txt.size()},
                  {files.re1.data(), files.re1.size()}),
          m_structure(m_re0.data(), m_re0.size(), {files.toc.data(), files.toc.size()}) {}

    std::vector<DataSetFault> run() {
        checkSizes();
        checkWordList();
        checkWordTree();
        checkStructure();
        checkPositions();
        return std::move(m_faults);
    }

private:
    void fault(const char* file, std::optional<uint32_t> record, std::string message) {
        m_faults.push_back({file, record, std::move(message)});
    }

    void checkSizes() {
        const std::pair<const char*, std::pair<size_t, size_t>> sizes[] = {
            {"data.idx", {m_files.idx.size(), WordRecord::kSize}},
            {"data.re1", {m_files.re1.size(), sizeof(PositionCode)}},
            {"data.re0", {m_files.re0.size(), StructureRecord::kSize}}};
        for (const auto& [file, size] : sizes) {
            if (size.first % size.second != 0) {
                fault(file, std::nullopt,
                      "the size " + std::to_string(size.first) + " is no multiple of " +
                          std::to_string(size.second) + "; the last bytes are no whole record");
            }
        }
    }

    // Words one after the other, each with its zero byte, in ascending byte order.
    void checkWordList() {
        const ByteView txt(m_files.txt.data(), m_files.txt.size());
        std::optional<std::string_view> previous;
        for (size_t offset = 0; offset < txt.size();) {
            const std::string_view word = txt.textAt(offset);
            const auto at = static_cast<uint32_t>(offset);
            if (offset + word.size() == txt.size()) {
                fault("data.txt", at, "the last word has no terminating zero byte");
            }
            if (word.empty()) {
                fault("data.txt", at, "an empty word");
            } else if (previous && compareWords(*previous, word) >= 0) {
                fault("data.txt", at, quoted(word) + " does not sort after " + quoted(*previous));
            }
            m_wordStarts.insert(at);
            previous = word;
            offset += word.size() + 1;
        }
    }

    // Every record reached once from the root, the words in order, each word with one record.
    void checkWordTree() {
        const uint32_t count = m_index.recordCount();
        if (count == 0) {
            if (!m_wordStarts.empty()) {
                fault("data.idx", std::nullopt,
                      "no records, but data.txt holds " + std::to_string(m_wordStarts.size()) +
                          " words");
            }
            return;
        }
        std::vector<bool> reached(count, false);
        std::vector<std::pair<uint32_t, uint32_t>> children(count, {0, 0}); // the sound ones
        std::vector<uint32_t> pending = {0};
        reached[0] = true;
        while (!pending.empty()) {
            const uint32_t i = pending.back();
            pending.pop_back();
            const WordRecord r = *m_index.record(i);
            checkWordRecord(i, r);
            const std::pair<const char*, uint32_t> links[] = {{"left", r.left}, {"right", r.right}};
            for (const auto& [side, child] : links) {
                if (child == 0) {
                    continue;
                }
                if (child >= count) {
                    fault("data.idx", i,
                          std::string(side) + " child " + outside(child, count, "records"));
                } else if (reached[child]) {
                    fault("data.idx", i,
                          std::string(side) + " child " + std::to_string(child) +
                              " is reached a second time (a loop, or a subtree shared)");
                } else {
                    reached[child] = true;
                    (std::string_view(side) == "left" ? children[i].first : children[i].second) =
                        child;
                    pending.push_back(child);
                }
            }
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (!reached[i]) {
                fault("data.idx", i, "no path from the root reaches the record");
            } else {
                m_reachedWords.push_back(i);
            }
        }
        checkTreeOrder(children);
        for (const uint32_t offset : m_wordStarts) {
            if (m_wordsWithRecord.count(offset) == 0) {
                fault("data.txt", offset,
                      quoted(m_index.wordAt(offset)) + " has no record in data.idx");
            }
        }
    }

    void checkWordRecord(uint32_t i, const WordRecord& r) {
        if (m_wordStarts.count(r.wordOffset) == 0) {
            fault("data.idx", i,
                  "word offset " + std::to_string(r.wordOffset) +
                      " is not where a word of data.txt begins");
        } else {
            m_wordsWithRecord.insert(r.wordOffset);
        }
        const uint64_t end = static_cast<uint64_t>(r.firstPosition) + r.positionCount;
        const size_t codes = m_files.re1.size() / sizeof(PositionCode);
        if (end > codes) {
            fault("data.idx", i,
                  "positions " + std::to_string(r.firstPosition) + " to " + std::to_string(end) +
                      " lie outside data.re1 (" + std::to_string(codes) + " codes)");
        }
    }

    // An in-order walk over the sound links must meet the words in strictly ascending order.
    void checkTreeOrder(const std::vector<std::pair<uint32_t, uint32_t>>& children) {
        std::vector<uint32_t> stack;
        uint32_t current = 0;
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
            const std::string_view word = m_index.wordOf(*m_index.record(i));
            if (previous && compareWords(*previous, word) >= 0) {
                fault("data.idx", i,
                      quoted(word) + " is out of order in the tree: it follows " +
                          quoted(*previous));
            }
            previous = word;
            descend = children[i].second != 0;
            current = children[i].second;
        }
    }

    void checkStructure() {
        const uint32_t count = m_structure.recordCount();
        if (count == 0) {
            fault("data.re0", std::nullopt, "no head record");
            return;
        }
        if (count > kMostRecords) {
            fault("data.re0", std::nullopt,
                  std::to_string(count) + " records; selfIndex can number " +
                      std::to_string(kMostRecords));
        }
        m_owner.assign(count, kNoChain);
        for (uint32_t i = 0; i < count; ++i) {
            checkRecordBasics(i, *m_structure.structureRecord(i));
        }
        m_owner[0] = kHead;
        const StructureRecord head = *m_structure.structureRecord(0);
        if (head.first >= count) {
            fault("data.re0", 0,
                  "first (the collection chain) " + outside(head.first, count, "records"));
        } else if (head.first != 0) {
            checkCollectionChain(head.first);
            if (head.level >= count || m_owner[head.level] != kCollectionChain) {
                fault("data.re0", 0,
                      "level (where the group walk begins) is " + std::to_string(head.level) +
                          ", not a record of the collection chain");
            }
        }
        for (const auto& [document, info] : m_documents) {
            checkDocumentChain(document, info);
        }
        for (uint32_t i = 1; i < count; ++i) {
            if (m_owner[i] == kNoChain) {
                fault("data.re0", i, "no chain reaches the record");
            }
        }
    }

    void checkRecordBasics(uint32_t i, const StructureRecord& r) {
        if (r.selfIndex != i) {
            fault("data.re0", i, "selfIndex is " + std::to_string(r.selfIndex));
        }
        const size_t tocSize = m_files.toc.size();
        if (i == 0) {
            return; // the head record's text and level are not read as such
        }
        if (r.textOffset >= tocSize) {
            fault("data.re0", i,
                  "text offset " + std::to_string(r.textOffset) + " lies outside data.toc (" +
                      std::to_string(tocSize) + " bytes)");
        } else if (std::memchr(m_files.toc.data() + r.textOffset, 0, tocSize - r.textOffset) ==
                   nullptr) {
            fault("data.re0", i, "the text runs to the end of data.toc without a zero byte");
        }
        if (r.level > kDeepestLevel) {
            fault("data.re0", i,
                  "level " + std::to_string(r.level) + " is deeper than the " +
                      std::to_string(kDeepestLevel) + " the trees show");
        }
    }

    // Stored one record after the other; levels rise by one at most.
    void checkCollectionChain(uint32_t start) {
        const uint32_t count = m_structure.recordCount();
        std::optional<uint8_t> previousLevel;
        for (uint32_t i = start;;) {
            const StructureRecord r = *m_structure.structureRecord(i);
            m_owner[i] = kCollectionChain;
            checkLevelRise(i, r.level, previousLevel);
            previousLevel = r.level;
            if (r.target != 0) {
                noteDocument(i, r.target);
            }
            if (r.next == 0) {
                break;
            }
            if (r.next != i + 1) {
                fault("data.re0", i,
                      "next is " + std::to_string(r.next) +
                          "; the collection chain must go on with the following record, " +
                          std::to_string(i + 1));
                break;
            }
            if (r.next >= count) {
                fault("data.re0", i, "next " + outside(r.next, count, "records"));
                break;
            }
            i = r.next;
        }
    }

    void checkLevelRise(uint32_t i, uint8_t level, std::optional<uint8_t> previous) {
        if (previous && level > *previous + 1) {
            fault("data.re0", i,
                  "level " + std::to_string(level) + " follows level " + std::to_string(*previous) +
                      "; levels rise by one at most");
        }
    }

    void noteDocument(uint32_t chainRecord, uint32_t document) {
        const uint32_t count = m_structure.recordCount();
        if (document >= count) {
            fault("data.re0", chainRecord,
                  "target (the document) " + outside(document, count, "records"));
            return;
        }
        if (m_documents.count(document) != 0) {
            return;
        }
        DocumentInfo info{std::string(m_structure.documentFileName(document)), std::nullopt};
        if (info.fileName.empty()) {
            fault("data.re0", document, "the document has no file name");
        } else {
            info.pages = m_pageCount(info.fileName);
            if (!info.pages) {
                fault("data.re0", document, quoted(info.fileName) + " cannot be read");
            }
        }
        m_documents.emplace(document, std::move(info));
    }

    void claim(uint32_t i, int32_t chain) {
        if (m_owner[i] == kNoChain) {
            m_owner[i] = chain;
        } else if (m_owner[i] != chain) {
            fault("data.re0", i, "the record belongs to two chains");
        }
    }

    void checkPage(uint32_t i, uint16_t page, const DocumentInfo& info, const char* what) {
        if (page == 0) {
            fault("data.re0", i, std::string(what) + " without a page");
        } else if (info.pages && page > *info.pages) {
            fault("data.re0", i,
                  std::string(what) + " at page " + std::to_string(page) + ", beyond the " +
                      std::to_string(*info.pages) + " pages of " + quoted(info.fileName));
        }
    }

    // Title at level 0, then page entries (levels from 1, pages ascending) and keyword
    // entries (headings at level 2, keywords deeper), without loops.
    void checkDocumentChain(uint32_t document, const DocumentInfo& info) {
        const uint32_t count = m_structure.recordCount();
        if (m_owner[document] == kNoChain) {
            m_owner[document] = kDocumentRecord;
        }
        const uint32_t title = m_structure.structureRecord(document)->first;
        if (title == 0 || title >= count) {
            fault("data.re0", document,
                  "first (the title record) " +
                      (title == 0 ? std::string("is 0") : outside(title, count, "records")));
            return;
        }
        const auto chain = static_cast<int32_t>(document);
        std::set<uint32_t> visited;
        uint8_t pageLevel = 0;
        uint8_t keywordLevel = 1;
        uint16_t lastPage = 0;
        for (uint32_t i = title;;) {
            if (!visited.insert(i).second) {
                fault("data.re0", i,
                      "the chain of document " + std::to_string(document) +
                          " loops back to this record");
                break;
            }
            claim(i, chain);
            const StructureRecord r = *m_structure.structureRecord(i);
            if (i == title) {
                if (r.level != 0) {
                    fault("data.re0", i,
                          "a title record at level " + std::to_string(r.level) + ", not 0");
                }
            } else if (r.isPageEntry()) {
                checkLevelRise(i, r.level, pageLevel);
                if (r.level == 0) {
                    fault("data.re0", i, "a page entry at level 0");
                }
                checkPage(i, r.target, info, "a page entry");
                if (r.target < lastPage) {
                    fault("data.re0", i,
                          "a page entry at page " + std::to_string(r.target) +
                              " after one at page " + std::to_string(lastPage) +
                              "; page entries go in page order");
                }
                lastPage = std::max(lastPage, r.target);
                pageLevel = r.level;
            } else if (r.isKeywordEntry()) {
                checkLevelRise(i, r.level, keywordLevel);
                if (r.level < 2) {
                    fault("data.re0", i,
                          "a keyword entry at level " + std::to_string(r.level) +
                              "; register headings are at level 2");
                }
                if (r.level > 2) {
                    checkPage(i, r.target, info, "a keyword");
                }
                keywordLevel = r.level;
            } else {
                fault("data.re0", i,
                      "kind " + std::to_string(r.kind) +
                          " in a document chain (1 page entry, 2 keyword entry)");
            }
            if (r.next == 0) {
                break;
            }
            if (r.next >= count) {
                fault("data.re0", i, "next " + outside(r.next, count, "records"));
                break;
            }
            i = r.next;
        }
    }

    // Every code of every reachable word names a listed document and one of its pages.
    void checkPositions() {
        for (const uint32_t i : m_reachedWords) {
            const WordRecord r = *m_index.record(i);
            for (const PositionCode code : m_index.positions(r)) {
                const SplitCode at = splitCode(code);
                const auto document = m_documents.find(at.document);
                if (code > kLargestCode) {
                    fault("data.idx", i,
                          "position code " + std::to_string(code) + " is 2^31 or more");
                } else if (document == m_documents.end()) {
                    fault("data.idx", i,
                          "position code " + std::to_string(code) + " of " +
                              quoted(m_index.wordOf(r)) + " names document " +
                              std::to_string(at.document) +
                              ", which the collection chain does not list");
                } else if (document->second.pages &&
                           at.page >= static_cast<uint32_t>(*document->second.pages)) {
                    fault("data.idx", i,
                          "position code " + std::to_string(code) + " of " +
                              quoted(m_index.wordOf(r)) + " names page " +
                              std::to_string(at.page + 1) + " of " +
                              quoted(document->second.fileName) + ", which has " +
                              std::to_string(*document->second.pages) + " pages");
                }
            }
        }
    }

    static constexpr int32_t kNoChain = -1;
    static constexpr int32_t kHead = -2;
    static constexpr int32_t kCollectionChain = -3;
    static constexpr int32_t kDocumentRecord = -4;

    const DataSetFiles& m_files;
    const PageCounter& m_pageCount;
    std::vector<unsigned char> m_re0; // StructureFile reads a writable copy
    WordIndex m_index;
    StructureFile m_structure;
    std::vector<DataSetFault> m_faults;
    std::set<uint32_t> m_wordStarts;
    std::set<uint32_t> m_wordsWithRecord;
    std::vector<uint32_t> m_reachedWords;
    std::vector<int32_t> m_owner; // per record: the chain it belongs to (a document index)
    std::map<uint32_t, DocumentInfo> m_documents;
};

} // namespace

std::string DataSetFault::describe() const {
    std::string text = file;
    if (record) {
        text += (file == "data.txt" ? " offset " : " record ") + std::to_string(*record);
    }
    return text + ": " + message;
}

std::vector<DataSetFault> checkDataSet(const DataSetFiles& files, const PageCounter& pageCount) {
    return Checker(files, pageCount).run();
}

} // namespace falbrix
