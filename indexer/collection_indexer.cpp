/*
 * Turns a folder of PDF files into its data set in two passes. The first plans each document into
 * a DataSetBuilder and collects problems and warnings in the report; the chain of headings is
 * added after it, and the structure is laid out as a collection. Problems end the run there unless
 * the request keeps going. The second pass feeds the words of each page to the collection, which
 * is then built and swapped into place. Cancelling and fatal errors leave by exception, refusal by
 * a report with written still false.
 */
#include "indexer/collection_indexer.h"

#include "common/text/codepage.h"
#include "indexer/data_folder_swap.h"
#include "indexer/folder_lock.h"
#include "indexer/keyword_file.h"
#include "indexer/keyword_register.h"
#include "indexer/outline_contents.h"
#include "indexer/page_word_stream.h"
#include "indexer/pdf_reader.h"
#include "indexer/source_folder.h"
#include "indexer/source_manifest.h"
#include "plugin/dataset/regular_file.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

constexpr uint8_t kRootLevel = 1;
constexpr uint8_t kGroupLevel = 2;
// The navigator builds a document's path in 256 bytes.
constexpr size_t kLongestDocumentPath = 255;

struct PlannedDocument {
    int number; // in the builder
    // Points into the SourceFolder that indexCollection holds, which must stay alive and unchanged
    // until the words are read.
    const SourceDocument* source;
    int pageCount;
    bool damageReported; // what poppler found damaged while planning is in the warnings
};

// A file poppler read in spite of damage: said once, in our words, poppler's reasons after.
std::string damageWarning(const std::string& relativePath, const std::string& damage) {
    return relativePath + ": damaged; indexed as far as it can be read (poppler: " + damage + ")";
}

struct PlannedGroup {
    std::string name; // Windows-1252
    std::vector<PlannedDocument> documents;
};

// Reads everything of one document but its words into the builder.
class Planner {
public:
    // roomForADocument: the records a data set has for one document's title, contents and
    // keywords, beside the head, the headings above the document and its chain record.
    Planner(const IndexRequest& request, size_t roomForADocument, DataSetBuilder& builder,
            IndexReport& report)
        : m_request(request), m_roomForADocument(roomForADocument), m_builder(builder),
          m_report(report) {}

    // Nothing when the document has to be left out; the report says why.
    std::optional<PlannedDocument> plan(const SourceDocument& source) {
        // Each reason to leave the document out returns before addDocument, so the builder never
        // holds part of a rejected document.
        std::string whyNot;
        const std::unique_ptr<PdfReader> reader = PdfReader::open(source.path.string(), whyNot);
        if (!reader) {
            m_report.problems.push_back(source.relativePath + ": " + whyNot);
            return std::nullopt;
        }
        const int pageCount = reader->pageCount();
        if (pageCount < 1) {
            m_report.problems.push_back(source.relativePath + ": no pages");
            return std::nullopt;
        }
        if (pageCount > kMaxPagesPerDocument) {
            m_report.problems.push_back(
                source.relativePath + ": " + std::to_string(pageCount) + " pages, more than the " +
                std::to_string(kMaxPagesPerDocument) + " a document can have");
            return std::nullopt;
        }
        const std::string fileName = utf8ToCp1252(source.relativePath);
        warnAboutPath(source.relativePath);
        std::string title = reader->title();
        if (title.empty()) {
            title = utf8ToCp1252(source.path.filename().string());
        }
        const PdfOutline outline = reader->outline();
        warnAboutOutline(source.relativePath, outline.cut);
        const OutlineContents contents = outlineContents(outline.entries, pageCount);
        if (contents.leftOutOfOrder > 0) {
            m_report.warnings.push_back(
                source.relativePath + ": " + std::to_string(contents.leftOutOfOrder) +
                " outline entries lead to a page before the entry above them and are left out "
                "of the contents, which go in page order");
        }
        // Faults in the keyword file go into the report's problems but do not leave the document
        // out: it is planned with the keywords that could be had.
        const std::vector<RegisterEntry> keywords =
            registerEntries(keywordsOf(source, pageCount, contents));
        // A collection larger than one data set is split between documents, so one document
        // has to fit one data set; that is known as soon as its outline is read.
        const size_t records = 1 + contents.lines.size() + keywords.size();
        if (records > m_roomForADocument) {
            m_report.problems.push_back(
                source.relativePath + ": its title, contents and keywords need " +
                std::to_string(records) + " structure records, more than the " +
                std::to_string(m_roomForADocument) + " a data set has room for");
            return std::nullopt;
        }

        const int number = m_builder.addDocument(fileName, title, static_cast<uint32_t>(pageCount));
        for (const ContentsLine& line : contents.lines) {
            m_builder.addContentsEntry(number, line.title, line.level, line.page);
        }
        for (const RegisterEntry& entry : keywords) {
            m_builder.addKeywordEntry(number, entry.text, entry.level, entry.page, entry.textMode);
        }
        // Asked after the title and outline have been read, so that damage met there is included.
        const std::string damage = reader->damage();
        if (!damage.empty()) {
            m_report.warnings.push_back(damageWarning(source.relativePath, damage));
        }
        return PlannedDocument{number, &source, pageCount, !damage.empty()};
    }

private:
    KeywordList keywordsOf(const SourceDocument& source, int pageCount,
                           const OutlineContents& contents) {
        const fs::path keywordFile = keywordFilePath(source.path);
        // A link counts as there even where it loops or leads nowhere: reading it says why.
        std::error_code unknown;
        // A keyword file takes the place of the outline, even if it turns out to be unreadable or
        // faulty; the outline serves only where there is no such file.
        if (!fs::exists(fs::symlink_status(keywordFile, unknown))) {
            return m_request.outlineKeywords ? keywordsFromContents(contents.lines) : KeywordList();
        }
        const std::string name = keywordFilePath(source.relativePath).generic_string();
        RegularFile file = RegularFile::open(keywordFile.string(), kTextFileLimit);
        std::string text;
        // The empty list lets the document be planned without keywords, while the problem still
        // stops the writing unless the request keeps going.
        if (!file.isOpen() || !file.readAll(text)) {
            m_report.problems.push_back(name + ": " + file.failure());
            return {};
        }
        std::vector<KeywordFault> faults;
        KeywordList list = parseKeywordFile(text, pageCount, faults);
        for (const KeywordFault& fault : faults) {
            // Gives "name:line: message", with the name relative to the source folder.
            m_report.problems.push_back(name + ":" + std::to_string(fault.line) + ": " +
                                        fault.message);
        }
        return list;
    }

    void warnAboutOutline(const std::string& relativePath, const OutlineCut& cut) {
        if (cut.tooDeep) {
            m_report.warnings.push_back(relativePath + ": the outline goes deeper than " +
                                        std::to_string(kDeepestOutlineLevel) +
                                        " levels; the entries below are left out");
        }
        if (cut.tooMany) {
            m_report.warnings.push_back(relativePath + ": the outline has more than " +
                                        std::to_string(kMostOutlineEntries) +
                                        " entries; the rest are left out");
        }
    }

    void warnAboutPath(const std::string& relativePath) {
        const std::string path =
            (fs::absolute(m_request.sourceFolder).lexically_normal() / relativePath).string();
        // Counted after conversion, since a letter such as "ü" takes two bytes in UTF-8 but one in
        // Windows-1252. A path of 255 bytes passes, one of 256 is warned about and still indexed.
        if (utf8ToCp1252(path).size() > kLongestDocumentPath) {
            m_report.warnings.push_back(relativePath + ": the path is longer than the " +
                                        std::to_string(kLongestDocumentPath) +
                                        " bytes the navigator can open");
        }
    }

    const IndexRequest& m_request;
    size_t m_roomForADocument;
    DataSetBuilder& m_builder;
    IndexReport& m_report;
};

// Documents stand one level below the heading above them: root 1, group 2 and document 3 in a
// grouped collection, root 1 and document 2 otherwise. The documents must already be in the
// builder, as their entries refer to them by number.
void addChain(const std::string& title, bool grouped, const std::vector<PlannedGroup>& groups,
              DataSetBuilder& builder) {
    builder.addChainEntry(utf8ToCp1252(title), kRootLevel);
    for (const PlannedGroup& group : groups) {
        if (grouped) {
            builder.addChainEntry(group.name, kGroupLevel);
        }
        const auto level = static_cast<uint8_t>(grouped ? kGroupLevel + 1 : kGroupLevel);
        for (const PlannedDocument& document : group.documents) {
            // The entry carries no text of its own, just the number that addDocument gave.
            builder.addChainEntry({}, level, document.number);
        }
    }
}

void stopWhenCancelled(const IndexProgress& progress) {
    // The exception unwinds the whole run, so the folder lock and the open readers are released on
    // the way.
    if (progress.cancelled()) {
        throw IndexCancelled();
    }
}

// Also names the documents without a single word in the report.
void addWords(const std::vector<PlannedGroup>& groups, unsigned threads,
              CollectionBuilder& collection, IndexProgress& progress, size_t pagesTotal,
              IndexReport& report) {
    // Filled in the same order as the loops below walk the documents. nextPage() does not say
    // which page it returns, so the two must stay in step: after a document of 3 pages, the fourth
    // call gives page 0 of the next one.
    std::vector<PdfPages> files;
    for (const PlannedGroup& group : groups) {
        for (const PlannedDocument& document : group.documents) {
            files.push_back({document.source->path.string(), document.pageCount});
        }
    }
    PageWordStream pages(std::move(files),
                         threads == 0 ? PageWordStream::defaultThreads() : threads);
    size_t pagesDone = 0;
    size_t file = 0;
    for (const PlannedGroup& group : groups) {
        for (const PlannedDocument& document : group.documents) {
            bool hasText = false;
            for (int page = 0; page < document.pageCount; ++page) {
                stopWhenCancelled(progress);
                std::vector<std::string> words = pages.nextPage();
                hasText = hasText || !words.empty();
                for (std::string& word : words) {
                    collection.addNormalizedWord(document.number, static_cast<uint32_t>(page),
                                                 std::move(word));
                }
                // Counted up before the call, so the last page reports pagesDone equal to
                // pagesTotal.
                progress.pageDone(++pagesDone, pagesTotal, document.source->relativePath);
            }
            if (!hasText) {
                report.withoutText.push_back(document.source->relativePath);
            }
            // Asked once all pages of the document have been taken. The index has to advance for
            // every document, even one whose damage is already reported, or later warnings would
            // name the wrong file.
            const std::string damage = pages.damageOf(file++);
            if (!document.damageReported && !damage.empty()) {
                report.warnings.push_back(damageWarning(document.source->relativePath, damage));
            }
        }
    }
}

// The structure alone shows whether the formats can hold it, and in how many data sets.
CollectionBuilder layOutCollection(DataSetBuilder structure, size_t recordLimit) {
    // std::length_error is a logic_error, so a caller that catches the promised std::runtime_error
    // would miss it.
    try {
        return CollectionBuilder(std::move(structure), recordLimit);
    } catch (const std::length_error& tooBig) {
        throw std::runtime_error(tooBig.what());
    }
}

DataFolderFile manifestOf(const IndexRequest& request, std::vector<SourceStamp> sources) {
    SourceManifest manifest;
    manifest.title = request.title;
    manifest.outlineKeywords = request.outlineKeywords;
    manifest.files = std::move(sources);
    return {kSourceManifestName, manifestText(manifest)};
}

} // namespace

IndexReport indexCollection(const IndexRequest& request, IndexProgress& progress) {
    // Held for the whole run: a second run on the folder would remove this one's new data set.
    const FolderLock lock(request.sourceFolder, "the data set");
    const SourceFolder source = scanSourceFolder(request.sourceFolder);
    if (source.documentCount() == 0) {
        std::string why = "no PDF files below " + request.sourceFolder.string();
        // No report is returned when this throws, so the problems of the scan travel in the
        // message.
        for (const std::string& problem : source.problems) {
            why += "; " + problem;
        }
        throw std::runtime_error(why);
    }
    // Done ahead of the long work, so that a data folder that cannot be replaced is found before
    // any PDF file is opened.
    checkDataFolderReplaceable(request.sourceFolder);
    // Taken before any file is read: a file changed while the run reads it counts as changed.
    std::vector<SourceStamp> sources = stampSources(request.sourceFolder, source);
    IndexReport report;
    // A lock that could not be held is no reason to stop here; the run goes on with a warning.
    if (!lock.whyNotHeld().empty()) {
        report.warnings.push_back(lock.whyNotHeld());
    }
    // Problems of the scan count like those of the planning: one alone keeps the data set from
    // being written unless the request keeps going.
    report.problems = source.problems;
    if (!fitsWindows1252(fs::absolute(request.sourceFolder).string())) {
        report.warnings.push_back("the path of " + request.sourceFolder.string() +
                                  " holds characters that Windows-1252 lacks; the navigator "
                                  "will not find the collection");
    }
    // A shard begins with the head, the root heading and the group above its first document.
    const size_t headingsAbove = source.grouped ? 2 : 1;
    // The least is the head, the headings above, the document's chain record and its title: 4
    // records, or 5 when grouped. The check must come before the subtraction below, which would
    // wrap around for a smaller limit. With a limit of 5 and groups, 5 - 2 - 2 leaves room for 1
    // record, the bare title.
    if (request.recordLimit < headingsAbove + 3) {
        throw std::invalid_argument("a data set of " + std::to_string(request.recordLimit) +
                                    " records has no room for a document");
    }
    DataSetBuilder structure;
    Planner planner(request, request.recordLimit - headingsAbove - 2, structure, report);
    std::vector<PlannedGroup> groups;
    size_t pagesTotal = 0;
    size_t filesOpened = 0;
    for (const SourceGroup& group : source.groups) {
        PlannedGroup planned{utf8ToCp1252(group.name), {}};
        for (const SourceDocument& document : group.documents) {
            stopWhenCancelled(progress);
            const std::optional<PlannedDocument> plan = planner.plan(document);
            // Documents left out are counted too, so the count reaches the total.
            progress.fileOpened(++filesOpened, source.documentCount());
            if (plan) {
                planned.documents.push_back(*plan);
                // Only planned documents add pages, as the second pass reads no others.
                pagesTotal += static_cast<size_t>(plan->pageCount);
            }
        }
        // A group whose documents were all left out is dropped, so the chain gets no heading with
        // nothing below it.
        if (!planned.documents.empty()) {
            groups.push_back(std::move(planned));
        }
    }
    // Holds even when the request keeps going, as there is nothing left to write.
    if (groups.empty()) {
        std::string why =
            "none of the PDF files below " + request.sourceFolder.string() + " can be indexed:";
        for (const std::string& problem : report.problems) {
            why += "\n  " + problem;
        }
        throw std::runtime_error(why);
    }
    addChain(request.title, source.grouped, groups, structure);
    // Comes before the refusal below, so a collection too big for the formats throws even when
    // there are problems as well. The structure is moved from here and must not be used
    // afterwards.
    CollectionBuilder collection = layOutCollection(std::move(structure), request.recordLimit);
    if (!report.problems.empty() && !request.keepGoing) {
        // written is still false, which tells the caller that the run was refused; the old data
        // set has not been touched.
        return report;
    }

    addWords(groups, request.threads, collection, progress, pagesTotal, report);
    CollectionFiles files;
    try {
        // The words are in only now, so the size limits can still be exceeded although the
        // structure alone fitted.
        files = collection.build();
    } catch (const std::length_error& tooBig) {
        throw std::runtime_error(tooBig.what());
    }
    // Staged before the last question about cancelling, so that this work can still be followed by
    // a stop; the same change then goes to replaceDataFolder with the files.
    if (request.alongside != nullptr) {
        request.alongside->stage();
    }
    // The last point at which the run can be cancelled: nothing asks again once the swap has
    // begun.
    stopWhenCancelled(progress);
    // A text returned here does not undo the success: the data set counts as written and the text
    // becomes a warning. A swap that fails has to throw, or written would be set below.
    const std::string leftBehind =
        replaceDataFolder(files, request.sourceFolder, FolderMoves(), request.alongside,
                          {manifestOf(request, std::move(sources))});
    report.summary = collection.summary();
    report.written = true;
    if (!leftBehind.empty()) {
        report.warnings.push_back(leftBehind);
    }
    return report;
}

} // namespace falbrix
