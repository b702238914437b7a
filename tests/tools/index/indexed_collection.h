// Test helpers: PDF files generated into a folder, indexed, and read back through the
// navigator's own readers and search.
#pragma once

#include "demo/generator/pdf_maker.h"
#include "plugin/dataset/data_set.h"
#include "tools/index/collection_indexer.h"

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
    uint32_t index;
    StructureRecord record;
    std::string text; // UTF-8
};

// A collection's data set, open.
class IndexedCollection {
public:
    explicit IndexedCollection(const std::string& collectionFolder);

    const DataSet& dataSet() const { return m_dataSet; }
    StructureFile structure() const { return m_dataSet.structure(); }
    // The 0-based pages on which a search for the word lists a hit, by document index.
    std::map<uint32_t, std::set<uint32_t>> pagesFound(const std::string& word) const;
    // Every word of data.txt.
    std::vector<std::string> indexWords() const;
    // The collection chain, and the chain of one document after its title record.
    std::vector<ChainRecord> collectionChain() const;
    std::vector<ChainRecord> documentChain(uint32_t documentIndex) const;
    // The document index whose file name is fileName; 0 when none.
    uint32_t documentNamed(const std::string& fileName) const;

private:
    std::vector<ChainRecord> chainFrom(uint32_t start) const;

    DataSet m_dataSet;
};

} // namespace falbrix::testing
