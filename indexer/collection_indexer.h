// Indexes the PDF files below a source folder into the folder's data set: reads every file
// once to plan the collection (titles, outlines, keyword files, limits), then reads each
// page's words and writes the five files in one swap, or, for a collection larger than one data
// set, its shards.
#pragma once

#include "indexer/staged_change.h"
#include "plugin/dataset/writer/collection_builder.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace falbrix {

struct IndexRequest {
    std::filesystem::path sourceFolder;
    std::string title;                 // the collection chain's root heading (UTF-8)
    bool outlineKeywords = false;      // a register from the outline where no keyword file is
    bool keepGoing = false;            // write the data set even when some files had to be left out
    unsigned threads = 0;              // that read pages; 0: one per core, at most four
    StagedChange* alongside = nullptr; // the collection's entry in the settings, or none
    // The structure records of one data set; tests lower it to make small collections of
    // several shards.
    size_t recordLimit = kMostStructureRecords;
};

struct IndexReport {
    WriteSummary summary;
    std::vector<std::string> problems; // what made a file or a line be left out
    std::vector<std::string> warnings; // what was indexed all the same
    // The documents on whose pages not one word was found (scans without a text layer).
    std::vector<std::string> withoutText;
    bool written = false;
};

class IndexProgress {
public:
    virtual ~IndexProgress() = default;
    // Each PDF file is opened once to plan the collection before any page is read.
    virtual void fileOpened(size_t /*filesDone*/, size_t /*filesTotal*/) {}
    virtual void pageDone(size_t pagesDone, size_t pagesTotal, const std::string& file) = 0;
    // Asked before each file is opened and each page is read, and once more before the new data
    // set goes into place: true ends the run there, with nothing written.
    virtual bool cancelled() const { return false; }
};

// Thrown by indexCollection when the progress asked it to stop.
class IndexCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "indexing cancelled"; }
};

// A document can have this many pages: position codes count pages from 0 to 9999.
inline constexpr int kMaxPagesPerDocument = 10000;

// Writes the data set (in shards when it needs more records than one can hold) and, beside it
// in the data folder, the record of its sources (source_manifest.h). Problems leave the data set
// unwritten unless the request keeps going; a document that no data set can hold (its outline
// and keywords alone need more records) is one, found when its outline is read. Throws
// std::runtime_error when there is nothing to index (naming, a line each, every PDF file left
// out and why) or the collection is too big for the formats, when another run is indexing the
// folder (FolderLock, held for the whole run) and when the data folder cannot be written (all
// found out before any page is read), and IndexCancelled; the previous data set then stays.
IndexReport indexCollection(const IndexRequest& request, IndexProgress& progress);

} // namespace falbrix
