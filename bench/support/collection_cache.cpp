/*
 * Reuses a generated collection on disk or builds it anew, then returns its paths and document
 * indexes. isComplete() compares the stamp and looks for the files; if it fails, the data set is
 * written first, its document indexes are read back from the collection chain, and the peer
 * database is written with those indexes so that both sides use the same position codes. The stamp
 * is removed before the build and written after it, so it vouches only for a finished one.
 */
#include "bench/support/collection_cache.h"

#include "bench/support/peer_database.h"
#include "plugin/dataset/data_set.h"
#include "plugin/dataset/file_system.h"
#include "plugin/dataset/writer/data_set_builder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace falbrix::bench {
namespace {

// A missing stamp reads as empty and so matches no corpus description.
std::string readStamp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stamp proves the shape and a finished build; the file checks catch files deleted since then.
bool isComplete(const CachedCollection& files, const std::string& stampPath,
                const std::string& stamp) {
    if (readStamp(stampPath) != stamp || !fileExists(files.peerDatabase)) {
        return false;
    }
    for (const char* extension : DataSet::kExtensions) {
        if (!fileExists(files.dataFolder + "/data." + extension)) {
            return false;
        }
    }
    return true;
}

// Streams every page's words into the writer; only the distinct words and their pages stay
// in memory, never the text.
void writeDataSet(const Corpus& corpus, const std::string& dataFolder, std::ostream& log) {
    const CorpusShape& shape = corpus.shape();
    DataSetBuilder builder;
    std::vector<uint32_t> ranks;
    for (uint32_t d = 0; d < shape.documents; ++d) {
        const int document =
            builder.addDocument(Corpus::fileName(d), Corpus::title(d), corpus.pageCount(d));
        // Section pages are 1-based, while addWord() below gets 0-based pages.
        for (const Section& section : corpus.sections(d)) {
            builder.addContentsEntry(document, section.title, 1, section.page);
        }
        for (uint32_t page = 0; page < corpus.pageCount(d); ++page) {
            corpus.pageWords(d, page, ranks);
            // Repeats are passed on as well, in reading order.
            for (const uint32_t rank : ranks) {
                builder.addWord(document, page, corpus.vocabulary().word(rank));
            }
        }
    }
    // documentIndexes() reads this chain back and requires the documents in the order they were
    // added above.
    builder.addFlatChain("Benchmark collection");
    const WriteSummary summary = builder.write(dataFolder);
    log << "  data set written: " << summary.documents << " documents, " << summary.pages
        << " pages, " << summary.words << " words, " << summary.positionCodes << " position codes"
        << std::endl;
}

// The document index of each corpus document, from the collection chain as written.
std::vector<uint32_t> documentIndexes(const Corpus& corpus, const std::string& dataFolder) {
    // The indexes are taken from the written files rather than from the builder, which also proves
    // that the data set opens.
    DataSet dataSet;
    dataSet.setDataFolder(dataFolder);
    if (dataSet.open() != 1) {
        throw std::runtime_error("the data set just written does not open: " + dataFolder);
    }
    const StructureFile structure = dataSet.structure();
    std::vector<uint32_t> indexes;
    structure.walkChain(structure.collectionStart(), [&](uint32_t, const StructureRecord& r) {
        // Records without a target name no document and are skipped.
        if (r.target != 0) {
            indexes.push_back(r.target);
        }
        return true;
    });
    // Checked before the names, so that every d in the loop below is a document of the corpus.
    if (indexes.size() != corpus.shape().documents) {
        throw std::runtime_error("the collection chain does not list every document");
    }
    for (uint32_t d = 0; d < indexes.size(); ++d) {
        // Entry 7 must be report00007.pdf. A shifted list would give the peers' pages the codes of
        // other documents, and the two sides' hits could no longer be compared.
        if (structure.documentFileName(indexes[d]) != Corpus::fileName(d)) {
            throw std::runtime_error("the collection chain lists documents out of order");
        }
    }
    return indexes;
}

} // namespace

CachedCollection prepareCollection(const Corpus& corpus, const std::string& folder,
                                   std::ostream& log) {
    // The document indexes stay empty here and are filled in at the end.
    CachedCollection files{
        folder + "/collection", folder + "/collection/data", folder + "/peer.sqlite", {}};
    const std::string stampPath = folder + "/corpus.stamp";
    const std::string stamp = corpus.shape().describe();
    if (!isComplete(files, stampPath, stamp)) {
        log << "Generating the benchmark collection in " << folder << " (" << stamp << ")"
            << std::endl;
        const auto started = std::chrono::steady_clock::now();
        std::filesystem::create_directories(folder);
        // Without this, a build interrupted while replacing files could leave the old stamp beside
        // a mixture of old and new ones.
        std::filesystem::remove(stampPath);
        writeDataSet(corpus, files.dataFolder, log);
        // Needs the finished data set, since the indexes are read from it.
        writePeerDatabase(files.peerDatabase, corpus, documentIndexes(corpus, files.dataFolder),
                          log);
        std::ofstream(stampPath) << stamp;
        log << "  done in "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
            << " s" << std::endl;
    }
    // Read on both paths, so a reused collection passes the same order and count checks as a new
    // one.
    files.documentIndexes = documentIndexes(corpus, files.dataFolder);
    return files;
}

} // namespace falbrix::bench
