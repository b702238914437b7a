// Writes a collection's five data set files from a plain description of its documents and of
// its collection chain: the one producer of data sets for tests, benchmarks and the indexer.
#pragma once

#include "plugin/dataset/structure_file.h"
#include "plugin/dataset/word_index.h"
#include "plugin/dataset/writer/word_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

// The records one data set can address: selfIndex and target are 16 bits.
inline constexpr size_t kMostStructureRecords = 65536;

// The five files' bytes, in memory.
struct DataSetFiles {
    std::vector<unsigned char> idx, txt, re1, toc, re0;
};

// The files read in place, as an opened data set reads its mappings: for tests and benchmarks
// that hold a collection in memory. The structure reads files.re0 itself, and the register's
// mark is written into it.
WordIndex wordIndexOf(const DataSetFiles& files);
StructureFile structureOf(DataSetFiles& files);

struct WriteSummary {
    size_t documents = 0;
    size_t pages = 0;
    size_t words = 0; // distinct index words
    size_t positionCodes = 0;
};

// Texts are Windows-1252 bytes. Documents are numbered 0, 1, ... in the order they are added;
// their document index in the files is the index of their record in the collection chain.
class DataSetBuilder {
public:
    int addDocument(std::string fileName, std::string title, uint32_t pageCount = 0);
    // A page entry of the document's contents; level 1 and deeper, page 1-based.
    void addContentsEntry(int document, std::string title, uint8_t level, uint16_t page);
    // A keyword register entry: level 2 headings, level 3 and deeper keywords.
    void addKeywordEntry(int document, std::string text, uint8_t level, uint16_t page,
                         uint8_t textMode = 0);
    // One occurrence of a word on a 0-based page; the word is normalised, and dropped when
    // nothing is left of it.
    void addWord(int document, uint32_t pageIndex, std::string_view word);
    // addWord for a word already normalised (falbrix-index's words are): no second pass.
    void addNormalizedWord(int document, uint32_t pageIndex, std::string_view word);
    // A record of the collection chain: a heading or group (document -1) or a document.
    void addChainEntry(std::string text, uint8_t level, int document = -1);
    // The usual chain: a root heading, then documents (no groups).
    void addFlatChain(std::string rootTitle);

    // The records data.re0 will hold: the head, the collection chain, a record for each document
    // the chain does not name, and each document's chain.
    size_t structureRecords() const;
    // The records of one document's own chain: its title, contents and keyword entries.
    size_t documentRecords(int document) const;

    // Lays the files out; throws std::length_error when the collection exceeds what the
    // formats can address (document indexes, pages, record numbers).
    DataSetFiles build() const;
    // Writes the five files into dataFolder (created if missing); each file is written under
    // a temporary name and renamed when all five are complete.
    WriteSummary write(const std::string& dataFolder) const;
    WriteSummary summary() const;

private:
    // Lays a collection too large for one data set out in several of them.
    friend class CollectionBuilder;

    struct ContentsEntry {
        std::string text;
        uint8_t kind;
        uint8_t level;
        uint16_t page;
        uint8_t textMode;
    };
    struct Document {
        std::string fileName;
        std::string title;
        uint32_t pageCount;
        std::vector<ContentsEntry> contents;
        std::vector<ContentsEntry> keywords;
    };
    struct ChainEntry {
        std::string text;
        uint8_t level;
        int document;
    };
    // What the files need of one index word besides its places.
    struct WordCount {
        uint32_t frequency = 0; // occurrences
        uint32_t places = 0;    // its entries in m_places
        uint16_t lastDocument = 0;
        uint16_t lastPage = kNoPage; // where it was last met
    };
    static constexpr uint16_t kNoPage = UINT16_MAX; // beyond the pages a document can have
    // A page on which a word occurs, in the order met; a word met again on the page it was
    // last met on is not added again. One array for all words: appending is what a page costs.
    struct WordPlace {
        uint32_t word; // its number in m_words
        uint16_t document;
        uint16_t page;
    };

    Document& document(int number);

    std::vector<Document> m_documents;
    std::vector<ChainEntry> m_chain;
    WordTable m_words;
    std::vector<WordCount> m_counts; // by word number
    std::vector<WordPlace> m_places;
};

// Appends one data.re0 record, every field where the readers look for it: the builder's records,
// and those of benchmarks that lay out structures larger than it can.
void appendStructureRecord(std::vector<unsigned char>& re0, const StructureRecord& record);

// Writes bytes to path atomically enough for a data set: a temporary file renamed over it.
void writeFileReplacing(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace falbrix
