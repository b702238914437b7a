/*
 * Collects documents, their entries, a collection chain and word occurrences in memory, and turns
 * them into the bytes of five linked files. A document has to be added before an entry, a word or
 * a chain record can name its number. build() numbers the structure records first, because every
 * position code is made from a document's record number, and only then sorts the words and lays
 * out their tree and code runs. It changes nothing in the builder, and write() puts its result on
 * disk through temporary files.
 */
#include "plugin/dataset/writer/data_set_builder.h"

#include "common/text/normalize.h"
#include "plugin/dataset/structure_file.h"
#include "plugin/dataset/word_index.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace falbrix {
namespace {

// The highest position code build() accepts, the top of the signed 32-bit range; it is compared
// with the code of the last page each document could have.
constexpr uint32_t kLargestCode = 0x7FFFFFFF;

// Lowest byte first whatever the byte order of the machine: 0x01020304 is appended as 04 03 02 01.
template <typename T> void put(std::vector<unsigned char>& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<unsigned char>(static_cast<uint64_t>(value) >> (8 * i)));
    }
}

// Appends one record of zero bytes, its fields to be stored where the record type puts them.
template <typename Record> unsigned char* appendRecord(std::vector<unsigned char>& out) {
    // resize() fills the new bytes with zero. The pointer returned holds only until the vector
    // grows again, so a record's fields must be stored before the next one is appended.
    out.resize(out.size() + Record::kSize);
    return out.data() + out.size() - Record::kSize;
}

// Appends texts to data.toc, each with its zero byte.
class TextPool {
public:
    // The offset is taken before the text goes in: "ab" and then "c" get 0 and 3. An empty text
    // still takes its zero byte, and equal texts are stored again each time.
    uint32_t add(std::string_view text) {
        const auto offset = static_cast<uint32_t>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        return offset;
    }
    std::vector<unsigned char> take() { return std::move(m_bytes); }

private:
    std::vector<unsigned char> m_bytes;
};

// Assigns the records of a balanced tree over sorted[lo, hi) in pre-order, so the root of the
// whole tree is record 0. Returns the subtree's record index.
uint32_t layOutTree(size_t lo, size_t hi, std::vector<std::pair<uint32_t, uint32_t>>& children,
                    std::vector<size_t>& wordOfRecord) {
    // Needs lo < hi. Four words give wordOfRecord {2, 1, 0, 3}: record 0 has the children 1 and 3,
    // record 1 has the left child 2. A child of 0 means none, which is unambiguous because record
    // 0 is the root and so nobody's child.
    const size_t middle = lo + (hi - lo) / 2;
    const auto self = static_cast<uint32_t>(wordOfRecord.size());
    wordOfRecord.push_back(middle);
    children.emplace_back(0, 0);
    if (lo < middle) {
        const uint32_t left = layOutTree(lo, middle, children, wordOfRecord);
        // The child is stored by index after the recursion returns; a reference to children[self]
        // taken earlier could dangle, since the recursion appends to the vector.
        children[self].first = left;
    }
    if (middle + 1 < hi) {
        const uint32_t right = layOutTree(middle + 1, hi, children, wordOfRecord);
        children[self].second = right;
    }
    return self;
}

// Added to the full path, so the temporary lies in the same folder as its target and the rename
// stays within one file system.
constexpr const char* kTemporarySuffix = ".new";

// Writes bytes to path + kTemporarySuffix.
void writeTemporary(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::string temporary = path + kTemporarySuffix;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only then, as on a full disk.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + temporary);
    }
}

} // namespace

int DataSetBuilder::addDocument(std::string fileName, std::string title, uint32_t pageCount) {
    m_documents.push_back({std::move(fileName), std::move(title), pageCount, {}, {}});
    return static_cast<int>(m_documents.size()) - 1;
}

// The reference is good until the next addDocument(), which may move the documents. The negative
// test comes before the cast, which would turn -1 into a huge index.
DataSetBuilder::Document& DataSetBuilder::document(int number) {
    if (number < 0 || static_cast<size_t>(number) >= m_documents.size()) {
        throw std::out_of_range("no document " + std::to_string(number));
    }
    return m_documents[static_cast<size_t>(number)];
}

void DataSetBuilder::addContentsEntry(int number, std::string title, uint8_t level, uint16_t page) {
    // The 1 is the kind build() stores for contents entries; keyword entries get 2. The two lists
    // are kept apart, so contents precede keywords in the files whatever the order of the calls.
    document(number).contents.push_back({std::move(title), 1, level, page, 0});
}

void DataSetBuilder::addKeywordEntry(int number, std::string text, uint8_t level, uint16_t page,
                                     uint8_t textMode) {
    document(number).keywords.push_back({std::move(text), 2, level, page, textMode});
}

void DataSetBuilder::addWord(int number, uint32_t pageIndex, std::string_view word) {
    addNormalizedWord(number, pageIndex, normalizeText(word));
}

void DataSetBuilder::addNormalizedWord(int number, uint32_t pageIndex, std::string_view word) {
    Document& doc = document(number);
    if (pageIndex >= kPagesPerDocument) {
        throw std::length_error(doc.fileName + ": page " + std::to_string(pageIndex + 1) +
                                " is beyond the 10000 pages a document can have");
    }
    // WordPlace and WordCount hold the document number in 16 bits, so 65535 is the last that fits.
    if (number > UINT16_MAX) {
        throw std::length_error("the words of more than 65536 documents");
    }
    // Done before the empty word is dropped, so a page whose words all normalise to nothing still
    // counts: page index 4 makes the document at least 5 pages long.
    doc.pageCount = std::max(doc.pageCount, pageIndex + 1);
    if (word.empty()) {
        return;
    }
    const uint32_t w = m_words.numberOf(word);
    // Word numbers are handed out without gaps, so a new word's number equals the size of
    // m_counts, and one new element keeps the two in step.
    if (w == m_counts.size()) {
        m_counts.emplace_back();
    }
    WordCount& count = m_counts[w];
    ++count.frequency;
    const auto documentNumber = static_cast<uint16_t>(number);
    const auto page = static_cast<uint16_t>(pageIndex);
    // Only the last place is compared. A word met on pages 3, 3, 4, 3 has frequency 4 and three
    // places; build() removes the second 3. A new count starts at kNoPage, so page 0 of document 0
    // is not taken for one already met.
    if (count.lastDocument != documentNumber || count.lastPage != page) {
        m_places.push_back({w, documentNumber, page});
        ++count.places;
        count.lastDocument = documentNumber;
        count.lastPage = page;
    }
}

void DataSetBuilder::addChainEntry(std::string text, uint8_t level, int number) {
    if (number >= 0) {
        // Called only for its range check, so that build() can use the number as an index
        // unchecked.
        document(number);
    }
    m_chain.push_back({std::move(text), level, number});
}

void DataSetBuilder::addFlatChain(std::string rootTitle) {
    addChainEntry(std::move(rootTitle), 1);
    // Covers the documents added so far; one added later is not in the chain and gets a record of
    // its own in build().
    for (size_t i = 0; i < m_documents.size(); ++i) {
        addChainEntry(m_documents[i].fileName, 2, static_cast<int>(i));
    }
}

size_t DataSetBuilder::documentRecords(int number) const {
    const Document& doc = m_documents.at(static_cast<size_t>(number));
    return 1 + doc.contents.size() + doc.keywords.size();
}

size_t DataSetBuilder::structureRecords() const {
    // Must count exactly what build() lays out, since CollectionBuilder's limit is in records. A
    // chain of one heading and document 0, which has 3 entries, plus an unnamed document 1 without
    // entries gives 1 + 2 + 4 + 2 = 9.
    std::vector<bool> named(m_documents.size(), false);
    for (const ChainEntry& entry : m_chain) {
        if (entry.document >= 0) {
            named[static_cast<size_t>(entry.document)] = true;
        }
    }
    size_t records = 1 + m_chain.size();
    for (size_t d = 0; d < m_documents.size(); ++d) {
        records += documentRecords(static_cast<int>(d)) + (named[d] ? 0 : 1);
    }
    return records;
}

DataSetFiles DataSetBuilder::build() const {
    DataSetFiles files;
    TextPool texts;

    // Record 0 is the head, the collection chain follows consecutively, then documents that
    // the chain does not name, then each document's chain.
    std::vector<StructureRecord> records(1);
    // 0 stands for a document without a record yet; record 0 is the head, so no document can have
    // that index.
    std::vector<uint32_t> documentIndex(m_documents.size(), 0);
    for (const ChainEntry& entry : m_chain) {
        StructureRecord r{};
        // The casts to 16 bits here and below can cut a number, but the record total is checked
        // before any record is turned into bytes.
        r.selfIndex = static_cast<uint16_t>(records.size());
        r.level = entry.level;
        if (entry.document >= 0) {
            uint32_t& index = documentIndex[static_cast<size_t>(entry.document)];
            // The first chain entry naming a document fixes its index. If records 2 and 5 both
            // name it, both get target 2, and its position codes are made from 2.
            if (index == 0) {
                index = static_cast<uint32_t>(records.size());
            }
            r.target = static_cast<uint16_t>(index);
            // A record standing for a document carries the document's file name.
            r.textOffset = texts.add(m_documents[static_cast<size_t>(entry.document)].fileName);
        } else {
            r.textOffset = texts.add(entry.text);
        }
        records.push_back(r);
    }
    const size_t chainEnd = records.size();
    // Stops one short of the end, so the last chain record gets no successor.
    for (size_t i = 1; i + 1 < chainEnd; ++i) {
        records[i].next = static_cast<uint32_t>(i + 1);
    }
    if (chainEnd > 1) {
        records[0].first = 1;
        records[0].level = 1;
    }
    for (size_t d = 0; d < m_documents.size(); ++d) {
        // Words of a document outside the chain need a record number for their codes too, so it
        // gets a record that targets itself.
        if (documentIndex[d] == 0) {
            documentIndex[d] = static_cast<uint32_t>(records.size());
            StructureRecord r{};
            r.selfIndex = static_cast<uint16_t>(records.size());
            r.target = static_cast<uint16_t>(records.size());
            r.textOffset = texts.add(m_documents[d].fileName);
            records.push_back(r);
        }
    }
    std::vector<uint32_t> titleIndex(m_documents.size());
    for (size_t d = 0; d < m_documents.size(); ++d) {
        const Document& doc = m_documents[d];
        titleIndex[d] = static_cast<uint32_t>(records.size());
        StructureRecord title{};
        title.selfIndex = static_cast<uint16_t>(titleIndex[d]);
        title.textOffset = texts.add(doc.title);
        records.push_back(title);
        for (const auto* entries : {&doc.contents, &doc.keywords}) {
            for (const ContentsEntry& entry : *entries) {
                // The size before the push is the index the new record will have, so the previous
                // record, title or entry, is linked to it in advance.
                records.back().next = static_cast<uint32_t>(records.size());
                StructureRecord r{};
                r.selfIndex = static_cast<uint16_t>(records.size());
                r.kind = entry.kind;
                r.level = entry.level;
                r.target = entry.page;
                r.textMode = entry.textMode;
                r.textOffset = texts.add(entry.text);
                records.push_back(r);
            }
        }
        records[documentIndex[d]].first = titleIndex[d];
    }
    // Every chain record standing for a document points at its title too.
    for (size_t i = 1; i < chainEnd; ++i) {
        // Record i was made from chain entry i - 1, because the head takes record 0. The loop
        // above reached just one record per document; this one also covers repeated chain entries.
        if (m_chain[i - 1].document >= 0) {
            records[i].first = titleIndex[static_cast<size_t>(m_chain[i - 1].document)];
        }
    }
    // 65536 records are numbered 0 to 65535, the last number that 16 bits hold.
    if (records.size() > kMostStructureRecords) {
        throw std::length_error("the structure needs " + std::to_string(records.size()) +
                                " records; at most " + std::to_string(kMostStructureRecords) +
                                " can be addressed");
    }
    for (size_t d = 0; d < m_documents.size(); ++d) {
        // Widened to 64 bits before multiplying, so the product cannot wrap round and pass the
        // test.
        if (static_cast<uint64_t>(documentIndex[d]) * kPagesPerDocument + kPagesPerDocument - 1 >
            kLargestCode) {
            throw std::length_error("too many documents for the position codes");
        }
    }
    files.re0.reserve(records.size() * StructureRecord::kSize);
    for (const StructureRecord& r : records) {
        appendStructureRecord(files.re0, r);
    }
    files.toc = texts.take();

    // The word index: sorted unique words, a balanced tree, each word's codes in one run.
    std::vector<uint32_t> words(m_words.size()); // word numbers in word order
    for (uint32_t w = 0; w < words.size(); ++w) {
        words[w] = w;
    }
    // string_view compares bytes as unsigned, so bytes above 0x7F sort after ASCII. From here on,
    // w as an index into words is a place in this order, and words[w] leads back to the word's
    // number.
    std::sort(words.begin(), words.end(),
              [this](uint32_t a, uint32_t b) { return m_words.word(a) < m_words.word(b); });
    std::vector<uint32_t> wordOffset(words.size());
    for (size_t w = 0; w < words.size(); ++w) {
        wordOffset[w] = static_cast<uint32_t>(files.txt.size());
        const std::string_view text = m_words.word(words[w]);
        files.txt.insert(files.txt.end(), text.begin(), text.end());
        files.txt.push_back(0);
    }
    // Each word's places together, in the order they were met, as the codes of its run.
    std::vector<size_t> placesStart(m_counts.size() + 1, 0);
    // Running totals: counts of 2, 1 and 3 places give the starts 0, 2, 3, 6. The extra last
    // element closes the last word's run.
    for (size_t w = 0; w < m_counts.size(); ++w) {
        placesStart[w + 1] = placesStart[w] + m_counts[w].places;
    }
    std::vector<PositionCode> placeCodes(m_places.size());
    {
        // One pass deals the places out to their words' runs, each cursor moving on by one, so the
        // whole array need not be sorted by word.
        std::vector<size_t> cursor(placesStart.begin(), placesStart.end() - 1);
        for (const WordPlace& place : m_places) {
            placeCodes[cursor[place.word]++] = makeCode(documentIndex[place.document], place.page);
        }
    }
    std::vector<uint32_t> firstPosition(words.size());
    std::vector<uint32_t> positionCount(words.size());
    std::vector<uint32_t> codes;
    for (size_t w = 0; w < words.size(); ++w) {
        codes.assign(placeCodes.begin() + static_cast<ptrdiff_t>(placesStart[words[w]]),
                     placeCodes.begin() + static_cast<ptrdiff_t>(placesStart[words[w] + 1]));
        // Codes follow record numbers, which can differ from the order in which the words were
        // added, so each run is sorted; sorting also brings repeated places together for unique().
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        // Counted in codes, not bytes, and taken before this word's codes are appended.
        firstPosition[w] = static_cast<uint32_t>(files.re1.size() / kPositionCodeSize);
        positionCount[w] = static_cast<uint32_t>(codes.size());
        for (const uint32_t code : codes) {
            put(files.re1, code);
        }
    }
    // Without words idx stays empty; layOutTree() cannot take an empty range.
    if (!words.empty()) {
        std::vector<std::pair<uint32_t, uint32_t>> children;
        std::vector<size_t> wordOfRecord;
        children.reserve(words.size());
        wordOfRecord.reserve(words.size());
        layOutTree(0, words.size(), children, wordOfRecord);
        files.idx.reserve(wordOfRecord.size() * WordRecord::kSize);
        for (size_t i = 0; i < wordOfRecord.size(); ++i) {
            // The tree speaks of places in word order. Offsets and position counts are indexed
            // that way, while m_counts goes by word number and needs words[w].
            const size_t w = wordOfRecord[i];
            unsigned char* at = appendRecord<WordRecord>(files.idx);
            storeField(at, WordRecord::kLeft, children[i].first);
            storeField(at, WordRecord::kRight, children[i].second);
            storeField(at, WordRecord::kWordOffset, wordOffset[w]);
            // The field has 16 bits, so a word met 70000 times is stored as 65535 instead of
            // wrapping to 4464.
            storeField(
                at, WordRecord::kFrequency,
                static_cast<uint16_t>(std::min<uint32_t>(m_counts[words[w]].frequency, 0xFFFF)));
            storeField(at, WordRecord::kPositionCount, positionCount[w]);
            storeField(at, WordRecord::kFirstPosition, firstPosition[w]);
        }
    }
    return files;
}

WordIndex wordIndexOf(const DataSetFiles& files) {
    return {{files.idx.data(), files.idx.size()},
            {files.txt.data(), files.txt.size()},
            {files.re1.data(), files.re1.size()}};
}

StructureFile structureOf(DataSetFiles& files) {
    return {files.re0.data(), files.re0.size(), {files.toc.data(), files.toc.size()}};
}

WriteSummary DataSetBuilder::summary() const {
    WriteSummary summary;
    summary.documents = m_documents.size();
    for (const Document& doc : m_documents) {
        summary.pages += doc.pageCount;
    }
    summary.words = m_words.size();
    summary.positionCodes = m_places.size();
    return summary;
}

WriteSummary DataSetBuilder::write(const std::string& dataFolder) const {
    // Built before the folder is touched, so a collection that is too large throws without leaving
    // anything on disk.
    const DataSetFiles files = build();
    std::filesystem::create_directories(dataFolder);
    const std::pair<const char*, const std::vector<unsigned char>*> parts[] = {{"idx", &files.idx},
                                                                               {"txt", &files.txt},
                                                                               {"re1", &files.re1},
                                                                               {"toc", &files.toc},
                                                                               {"re0", &files.re0}};
    // The old data set stays whole until all five new files are complete.
    std::vector<std::string> paths;
    for (const auto& [extension, bytes] : parts) {
        paths.push_back(dataFolder + "/data." + extension);
        writeTemporary(paths.back(), *bytes);
    }
    for (const std::string& path : paths) {
        std::filesystem::rename(path + kTemporarySuffix, path);
    }
    return summary();
}

void appendStructureRecord(std::vector<unsigned char>& re0, const StructureRecord& record) {
    // Bytes of the record that no field covers keep the zeros appendRecord() gave them.
    unsigned char* at = appendRecord<StructureRecord>(re0);
    storeField(at, StructureRecord::kSelfIndex, record.selfIndex);
    storeField(at, StructureRecord::kKind, record.kind);
    storeField(at, StructureRecord::kNext, record.next);
    storeField(at, StructureRecord::kFirst, record.first);
    storeField(at, StructureRecord::kTextOffset, record.textOffset);
    storeField(at, StructureRecord::kTextMode, record.textMode);
    storeField(at, StructureRecord::kLevel, record.level);
    storeField(at, StructureRecord::kTarget, record.target);
}

void writeFileReplacing(const std::string& path, const std::vector<unsigned char>& bytes) {
    writeTemporary(path, bytes);
    std::filesystem::rename(path + kTemporarySuffix, path);
}

} // namespace falbrix
