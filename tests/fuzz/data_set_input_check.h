// One fuzz input read as the five data set files and put through every read operation and
// walk; shared by the fuzz target and the replay of its inputs in the ordinary tests.
//
// Input layout: four little-endian 32-bit lengths (data.idx, data.txt, data.re1, data.toc),
// then those files' bytes; whatever follows is data.re0. Lengths beyond the input are cut.
#pragma once

#include "group_filter.h"
#include "query_pipeline.h"
#include "structure_file.h"
#include "word_index.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace falbrix {

struct FuzzedFiles {
    std::vector<unsigned char> idx, txt, re1, toc, re0;
};

inline FuzzedFiles splitFuzzInput(std::string_view bytes) {
    FuzzedFiles files;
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

inline std::string frameFuzzInput(const FuzzedFiles& files) {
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

// Collects the rows and checks what must hold for any data set: hits ascending and unique,
// each document row before the hits of its document.
class CheckingWriter : public RowWriter {
public:
    CheckingWriter(const StructureFile& structure, const WordIndex& index)
        : m_structure(structure), m_index(index) {}

    void writeRows(const ResultRow* first, size_t count) override {
        for (const ResultRow* row = first; row != first + count; ++row) {
            check(*row);
        }
    }
    void check(const ResultRow& row) {
        rowText(row, m_structure,
                m_index); // reads titles and sections like the list showing the row
        if (row.kind == RowKind::Document) {
            ++documentRows;
            currentDocument = splitCode(row.itemData).document;
        } else if (row.kind == RowKind::Hit) {
            ++hitRows;
            if (hitRows > 1 && row.itemData <= lastHit) {
                fault = "hit rows out of order";
            }
            if (splitCode(row.itemData).document != currentDocument) {
                fault = "hit row without its document row";
            }
            lastHit = row.itemData;
        }
    }
    void writeStatus(const std::string&) override {}

    int documentRows = 0;
    int hitRows = 0;
    uint32_t currentDocument = 0;
    PositionCode lastHit = 0;
    std::string fault;

private:
    const StructureFile& m_structure;
    const WordIndex& m_index;
};

// What went wrong, or "" when every invariant held.
inline std::string checkDataSetInput(std::string_view bytes) {
    FuzzedFiles files = splitFuzzInput(bytes);
    const WordIndex index({files.idx.data(), files.idx.size()},
                          {files.txt.data(), files.txt.size()},
                          {files.re1.data(), files.re1.size()});
    StructureFile structure(files.re0.data(), files.re0.size(),
                            {files.toc.data(), files.toc.size()});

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

    GroupFilter filter;
    filter.rebuild("1101", structure);
    if (filter.count() != filter.documents().size()) {
        return "group filter count and list disagree";
    }

    const StatusTexts status{"D ", " H ", ""};
    for (const char* query : {"haus", "ha*", "*fel", "*a*", "h?u!s*", "+haus -apfel",
                              "haus apfel hof", "haus and not (apfel or hof)"}) {
        QueryPipeline pipeline;
        if (pipeline.parse(query) < 0) {
            return std::string("a fixed query was rejected: ") + query;
        }
        CheckingWriter writer(structure, index);
        const SearchCounts counts = pipeline.run(index, filter, true, writer, status);
        if (!writer.fault.empty()) {
            return writer.fault + " for " + query;
        }
        if (counts.documentRows != writer.documentRows || counts.hitRows != writer.hitRows) {
            return std::string("counts disagree with the rows for ") + query;
        }
    }
    return "";
}

} // namespace falbrix
