// Test helpers: PDF files generated into a folder, indexed, and read back through the
// navigator's own readers and search.
#pragma once

#include "demo/generator/pdf_maker.h"
#include "indexer/collection_indexer.h"
#include "plugin/dataset/collection_data.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace falbrix::testing {

// Lays the markup out and writes it as a PDF file at path (folders created).
demo::LaidOutDocument writeGeneratedPdf(const std::string& path, const std::string& markup);

// A one-page PDF file that asks for a password.
void writeEncryptedPdf(const std::string& path);

// A PDF file that poppler reads but finds damaged: every page shows the word "damaged" and
// then an operator that does not exist.
void writeDamagedPdf(const std::string& path, int pageCount);

// The index words of each page of a laid out document (0-based page -> words), taken from the
// text that was typeset, not from the PDF file.
std::vector<std::set<std::string>> typesetWords(const demo::LaidOutDocument& document);

class NoProgress : public IndexProgress {
public:
    void pageDone(size_t, size_t, const std::string&) override {}
};

// Indexes folder with the request's other fields as given.
IndexReport indexFolder(const std::string& folder, IndexRequest request = {});

struct ChainRecord {
    uint32_t index; // in its data set
    StructureRecord record;
    std::string text;      // UTF-8
    uint32_t document = 0; // the collection's number of the document it stands for
};

// A collection's data sets, open: one, or the shards of a collection larger than one.
class IndexedCollection {
public:
    explicit IndexedCollection(const std::string& collectionFolder);

    // The data folder's own data set, the first shard.
    const DataSet& dataSet() const { return m_data.dataSet(0); }
    StructureFile structure() const { return dataSet().structure(); }
    const CollectionShards& shards() const { return m_data.shards(); }
    // The 0-based pages on which a search for the word lists a hit, by document number.
    std::map<uint32_t, std::set<uint32_t>> pagesFound(const std::string& word) const;
    // Every word of the collection, as data.txt lists them.
    std::vector<std::string> indexWords() const;
    // The collection chain (each heading once), and the chain of one document after its title
    // record.
    std::vector<ChainRecord> collectionChain() const;
    std::vector<ChainRecord> documentChain(uint32_t documentNumber) const;
    // The number of the document whose file name is fileName; 0 when none.
    uint32_t documentNamed(const std::string& fileName) const;

private:
    CollectionData m_data;
};

} // namespace falbrix::testing
