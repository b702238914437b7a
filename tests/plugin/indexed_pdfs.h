// PDF files written for a test and indexed as the viewer's word finder reads their pages, so a
// search finds a word on exactly the pages where the viewer marks it.
#pragma once

#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/viewer/pdf_fixture.h"
#include "viewer/host/host_words.h"
#include "viewer/pdf/pdf_document.h"

#include <string>
#include <vector>

namespace falbrix::testing {

struct PdfPages {
    std::string fileName;
    std::string title;
    std::vector<std::vector<std::string>> pages; // the lines of each page
};

// Writes each file into the folder and adds it to the builder as a document of its page count,
// numbered as the builder numbers them, in order. False when a file could not be written or
// read back.
inline bool addPdfDocuments(DataSetBuilder& builder, const std::string& folder,
                            const std::vector<PdfPages>& files) {
    for (const PdfPages& file : files) {
        const std::string path = folder + "/" + file.fileName;
        if (!writePdf(path, file.pages))
            return false;
        const auto pdf = pdf::PdfDocument::open(QString::fromStdString(path));
        if (!pdf)
            return false;
        builder.addDocument(file.fileName, file.title, pdf->pageCount());
    }
    return true;
}

// Adds the words of the files' pages, written by addPdfDocuments, to the documents numbered in
// their order: to a DataSetBuilder, or to a CollectionBuilder of several data sets.
template <typename Builder>
bool addPdfWords(Builder& builder, const std::string& folder, const std::vector<PdfPages>& files) {
    for (size_t document = 0; document < files.size(); ++document) {
        const auto pdf =
            pdf::PdfDocument::open(QString::fromStdString(folder + "/" + files[document].fileName));
        if (!pdf)
            return false;
        for (int page = 0; page < pdf->pageCount(); ++page) {
            for (const host::HostWord& word : host::toHostWords(pdf->words(page)))
                builder.addWord(static_cast<int>(document), static_cast<uint32_t>(page), word.text);
        }
    }
    return true;
}

// Writes each file into the folder and adds it to the builder with its pages' words; the
// documents are numbered as the builder numbers them, in order. False when a file could not
// be written or read back.
inline bool addIndexedPdfs(DataSetBuilder& builder, const std::string& folder,
                           const std::vector<PdfPages>& files) {
    return addPdfDocuments(builder, folder, files) && addPdfWords(builder, folder, files);
}

} // namespace falbrix::testing
