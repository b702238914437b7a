/*
 * Writes PDF files for indexer tests, indexes the folder that holds them and reads the resulting
 * data set back for comparison. The order of calls matters: the files must exist before
 * indexFolder runs, and the data folder before an IndexedCollection is constructed, since its
 * constructor opens that folder and throws when it cannot. The const queries then share the opened
 * m_data. Headings and file names are converted here from code page 1252 to UTF-8, while
 * indexWords hands out the bytes as stored.
 */
#include "tests/indexer/indexed_collection.h"

#include "common/text/codepage.h"
#include "common/text_qt/qt_codepage.h"
#include "indexer/index_words.h"
#include "plugin/search/query_pipeline.h"

#include "tests/support/raw_pdf.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace falbrix::testing {

demo::LaidOutDocument writeGeneratedPdf(const std::string& path, const std::string& markup) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    demo::LaidOutDocument document = demo::layOutDocument(demo::parseDocumentSource(markup));
    demo::writePdf(document, path);
    return document;
}

namespace {

// A PDF file of the objects at path, its folders made.
void writeRawPdf(const std::string& path, const std::vector<std::string>& objects,
                 const std::string& trailerExtra) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFile(path, rawPdf(objects, trailerExtra));
}

} // namespace

void writeEncryptedPdf(const std::string& path) {
    // The standard security handler with owner and user keys that no empty password opens.
    const std::string key(64, 'A');
    // References count this list from 1, so /Encrypt 4 0 R means the fourth entry. The 64 hex
    // digits of each key make the 32 bytes that the handler keeps in /O and /U.
    writeRawPdf(path,
                {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                 "<< /Filter /Standard /V 1 /R 2 /O <" + key + "> /U <" + key + "> /P -4 >>"},
                "/Encrypt 4 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> "
                "<0123456789ABCDEF0123456789ABCDEF>]");
}

void writeDamagedPdf(const std::string& path, int pageCount) {
    // Objects: 1 catalog, 2 page tree, 3 font, then a page and its contents for each page.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string kids;
    for (int page = 0; page < pageCount; ++page) {
        // Three objects precede the pages, so page 0 becomes object 4 with its contents in 5, and
        // page 1 takes 6 and 7.
        const size_t pageObject = objects.size() + 1;
        kids += std::to_string(pageObject) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " +
                          std::to_string(pageObject + 1) +
                          " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        const std::string contents = "BT /F1 12 Tf 20 100 Td (damaged) Tj ET zork";
        objects.push_back("<< /Length " + std::to_string(contents.size()) + " >>\nstream\n" +
                          contents + "\nendstream");
    }
    // Object 2 was left empty above because its /Kids list is known only now; for two pages it
    // names objects 4 and 6.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>";
    writeRawPdf(path, objects, "");
}

// A page without text still adds an empty set, so the position in the result stays the page
// number. One piece between blanks may give several index words.
std::vector<std::set<std::string>> typesetWords(const demo::LaidOutDocument& document) {
    std::vector<std::set<std::string>> pages;
    for (const std::vector<demo::PlacedLine>& page : document.pages) {
        std::set<std::string> words;
        for (const demo::PlacedLine& line : page) {
            std::istringstream pieces(line.text);
            std::string piece;
            while (pieces >> piece) {
                for (std::string& word :
                     falbrix::indexWords(qStringToCp1252(QString::fromStdString(piece)))) {
                    words.insert(std::move(word));
                }
            }
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

// The request is taken by value, so setting the folder and the default title leaves the caller's
// copy alone.
IndexReport indexFolder(const std::string& folder, IndexRequest request) {
    request.sourceFolder = folder;
    if (request.title.empty()) {
        request.title = "Collection";
    }
    NoProgress progress;
    return indexCollection(request, progress);
}

IndexedCollection::IndexedCollection(const std::string& collectionFolder) : m_data(std::cerr) {
    m_data.setDataFolder(collectionFolder + "/data");
    if (m_data.open() != 1) {
        throw std::runtime_error("cannot open the data set of " + collectionFolder + ": " +
                                 m_data.openFailure());
    }
    m_data.countWords();
}

std::map<uint32_t, std::set<uint32_t>>
IndexedCollection::pagesFound(const std::string& word) const {
    const GroupFilter everything;
    // Pieces of two characters are looked up only with a sign.
    QueryPipeline query;
    query.parse(word.size() <= 2 ? "+" + word : word);
    std::map<uint32_t, std::set<uint32_t>> pages;
    for (const ResultRow& row : query.run(shards(), everything, false).rows) {
        // Rows of other kinds are passed over. The item data holds document and page together, and
        // the set folds several hits on one page into one entry.
        if (row.kind == RowKind::Hit) {
            const SplitCode at = splitCode(row.itemData);
            pages[at.document].insert(at.page);
        }
    }
    return pages;
}

std::vector<std::string> IndexedCollection::indexWords() const {
    std::vector<std::string> words;
    const ByteView bytes = m_data.wordList();
    for (size_t offset = 0; offset < bytes.size();) {
        // One byte ends each word: for ab and cde the offsets run 0, 3, 7, and 7 is the size that
        // ends the loop.
        words.emplace_back(bytes.textAt(offset));
        offset += words.back().size() + 1;
    }
    return words;
}

std::vector<ChainRecord> IndexedCollection::collectionChain() const {
    std::vector<ChainRecord> chain;
    shards().walkCollectionChain([&](const CollectionChainRecord& r) {
        // The record's text must come from the shard the record was found in, as each shard has a
        // structure file of its own.
        const StructureFile& structure = shards()[r.shard].structure;
        chain.push_back(
            {r.index, r.record, cp1252ToUtf8(structure.recordText(r.record)), r.document});
        return true;
    });
    return chain;
}

std::vector<ChainRecord> IndexedCollection::documentChain(uint32_t documentNumber) const {
    const std::optional<ShardPlace> at = shards().document(documentNumber);
    if (!at) {
        return {};
    }
    const StructureFile& structure = shards()[at->shard].structure;
    const std::optional<StructureRecord> document = structure.structureRecord(at->index);
    std::vector<ChainRecord> chain;
    structure.walkChain(
        document ? document->first : 0, [&](uint32_t index, const StructureRecord& record) {
            chain.push_back(
                {index, record, cp1252ToUtf8(structure.recordText(record)), documentNumber});
            return true;
        });
    // The walk may have yielded nothing, and erasing from an empty vector is undefined.
    if (!chain.empty()) {
        chain.erase(chain.begin()); // the title record
    }
    return chain;
}

// Searches in chain order, so the first of several equal names wins. Entries numbered 0 are
// skipped, which keeps 0 free to mean not found. The name is compared as UTF-8.
uint32_t IndexedCollection::documentNamed(const std::string& fileName) const {
    for (const ChainRecord& entry : collectionChain()) {
        const std::optional<ShardPlace> at = shards().document(entry.document);
        if (entry.document != 0 && at &&
            cp1252ToUtf8(shards()[at->shard].structure.documentFileName(at->index)) == fileName) {
            return entry.document;
        }
    }
    return 0;
}

} // namespace falbrix::testing
