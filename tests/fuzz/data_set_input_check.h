// One fuzz input read as the five data set files, checked as falbrix-index --check checks them,
// and put through every read operation and walk, alone and as a shard behind a sound data set;
// shared by the fuzz target and the replay of its inputs in the ordinary tests.
//
// Input layout: four little-endian 32-bit lengths (data.idx, data.txt, data.re1, data.toc),
// then those files' bytes; whatever follows is data.re0. Lengths beyond the input are cut.
#pragma once

#include "plugin/dataset/collection_shards.h"
#include "plugin/dataset/structure_file.h"
#include "plugin/dataset/word_index.h"
#include "plugin/dataset/writer/data_set_builder.h"
#include "plugin/search/group_filter.h"
#include "plugin/search/query_pipeline.h"
#include "tests/fuzz/row_checker.h"
#include "tests/support/sample_collection.h"
#include "tools/index/data_set_check.h"

#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

inline DataSetFiles splitFuzzInput(std::string_view bytes) {
    DataSetFiles files;
    std::vector<unsigned char>* parts[] = {&files.idx, &files.txt, &files.re1, &files.toc};
    size_t offset = 16;
    for (int i = 0; i < 4; ++i) {
        uint32_t length = 0;
        if (bytes.size() >= static_cast<size_t>(4 * i + 4)) {
            std::memcpy(&length, bytes.data() + 4 * i, 4);
        }
        const size_t start = std::min(offset, bytes.size());
        const size_t end = std::min<size_t>(start + length, bytes.size());
        parts[i]->assign(bytes.begin() + start, bytes.begin() + end);
        offset = end;
    }
    files.re0.assign(bytes.begin() + std::min(offset, bytes.size()), bytes.end());
    return files;
}

inline std::string frameFuzzInput(const DataSetFiles& files) {
    std::string bytes;
    for (const auto* part : {&files.idx, &files.txt, &files.re1, &files.toc}) {
        const auto length = static_cast<uint32_t>(part->size());
        bytes.append(reinterpret_cast<const char*>(&length), 4);
    }
    for (const auto* part : {&files.idx, &files.txt, &files.re1, &files.toc, &files.re0}) {
        bytes.append(part->begin(), part->end());
    }
    return bytes;
}

// The page count the check is told for a document: from its name, so that some pages are
// beyond a document and the rest are not.
inline std::optional<int> fuzzedPageCount(const std::string& fileName, std::string&) {
    return 1 + static_cast<int>(fileName.size() % 50);
}

// What a sound data set promises its readers: an in-order walk of the word tree meets every
// word of data.txt once, ascending, and every hit names a document of the collection chain on
// one of its pages. "" when that holds.
inline std::string checkSoundDataSet(const WordIndex& index, const StructureFile& structure) {
    uint32_t words = 0;
    std::string_view previous;
    std::string fault;
    index.descend(
        [](const WordRecord&, std::string_view) {
            return DescentStep{true, true, true};
        },
        [&](const WordRecord&, std::string_view word) {
            if (words++ > 0 && compareWords(previous, word) >= 0) {
                fault = "a sound word tree out of order";
            }
            previous = word;
        });
    if (words != index.countWords()) {
        return "a sound word tree without every word of data.txt";
    }
    std::set<uint32_t> documents;
    structure.walkChain(structure.collectionStart(), [&](uint32_t, const StructureRecord& r) {
        if (r.target != 0) {
            documents.insert(r.target);
        }
        return true;
    });
    for (uint32_t r = 0; r < index.recordCount(); ++r) {
        for (const PositionCode code : index.positions(*index.record(r))) {
            const SplitCode at = splitCode(code);
            std::string unused;
            if (documents.count(at.document) == 0 ||
                static_cast<int>(at.page) >=
                    *fuzzedPageCount(std::string(structure.documentFileName(at.document)),
                                     unused)) {
                return "a sound data set with a code of no listed page";
            }
        }
    }
    return fault;
}

// Walks the collection as the contents and register pages do, filters and searches it.
inline std::string checkCollectionReads(const CollectionShards& shards) {
    // The subtrees of the first records only: each may run to the end of the chain.
    size_t subtrees = 64;
    shards.walkCollectionChain([&](const CollectionChainRecord& r) {
        if (subtrees > 0) {
            --subtrees;
            shards.walkCollectionSubtree(r.number,
                                         [](const CollectionChainRecord&) { return true; });
        }
        shards.documentTitle(r.document);
        return true;
    });
    shards.walkGroupRecords([](const CollectionChainRecord&) { return true; });
    GroupFilter filter;
    filter.rebuild("1101", shards);
    if (filter.count() != filter.documents().size()) {
        return "group filter count and list disagree";
    }

    for (const char* query : {"haus", "ha*", "*fel", "*a*", "h?u!s*", "+haus -apfel",
                              "haus apfel hof", "haus and not (apfel or hof)"}) {
        QueryPipeline pipeline;
        if (pipeline.parse(query) < 0) {
            return std::string("a fixed query was rejected: ") + query;
        }
        RowChecker checker(shards);
        const SearchResult result = pipeline.run(shards, filter, true);
        checker.check(result.rows);
        if (!checker.fault.empty()) {
            return checker.fault + " for " + query;
        }
        if (result.counts.documentRows != checker.documentRows ||
            result.counts.hitRows != checker.hitRows) {
            return std::string("counts disagree with the rows for ") + query;
        }
    }
    return "";
}

// What went wrong, or "" when every invariant held.
inline std::string checkDataSetInput(std::string_view bytes) {
    DataSetFiles files = splitFuzzInput(bytes);
    const WordIndex index({files.idx.data(), files.idx.size()},
                          {files.txt.data(), files.txt.size()},
                          {files.re1.data(), files.re1.size()});
    StructureFile structure(files.re0.data(), files.re0.size(),
                            {files.toc.data(), files.toc.size()});

    // The check, before anything is written into the copy of data.re0: it must end, keep its
    // report short, and what it calls sound the readers must read soundly.
    const FaultReport report = checkDataSet(DataSetBytes::of(files), fuzzedPageCount);
    if (report.kept().size() > 64 * FaultReport::kShownPerKind ||
        report.lines().size() > 2 * report.kept().size() ||
        report.empty() != (report.total() == 0)) {
        return "a report that is not kept short";
    }
    if (report.empty()) {
        if (const std::string fault = checkSoundDataSet(index, structure); !fault.empty()) {
            return fault;
        }
    }

    if (index.countWords() > files.txt.size()) {
        return "more words than bytes";
    }
    for (uint32_t r = 0; r < index.recordCount() && r < 64; ++r) {
        const WordRecord record = *index.record(r);
        index.findWord(index.wordOf(record));
        for (const PositionCode code : index.positions(record)) {
            (void)splitCode(code);
        }
    }

    structure.walkChain(structure.collectionStart(), [&](uint32_t, const StructureRecord& record) {
        structure.recordText(record);
        if (record.target != 0) {
            structure.documentTitle(record.target);
            structure.documentPath("/c", record.target);
            structure.entryForPage(record.target, 0);
            structure.entryForPage(record.target, 9999);
            structure.setTextMode(record.target, 1);
        }
        return true;
    });

    // Read alone, and as the second data set of a collection, below two headings of the first.
    CollectionShards alone;
    alone.add(structure, index, 0);
    DataSetFiles first = testing::exampleCollection().build();
    CollectionShards behind;
    behind.add(structureOf(first), wordIndexOf(first), 0);
    behind.add(structure, index, 2);
    for (const CollectionShards& shards : {alone, behind}) {
        if (const std::string fault = checkCollectionReads(shards); !fault.empty()) {
            return fault;
        }
    }
    return "";
}

} // namespace falbrix
