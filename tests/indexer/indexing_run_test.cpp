// What a run leaves behind besides the five files: the record of its sources, nothing at all
// when it is cancelled, and a sound data set without words for PDF files without text.
#include "tests/indexer/indexed_collection.h"

#include "indexer/background_index.h"
#include "indexer/collection_list_entry.h"
#include "indexer/source_manifest.h"
#include "tests/support/temp_folder.h"
#include "tests/viewer/pdf_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;

// Joins the data files and the source record into one string, so a single comparison shows whether
// a run changed them. The bar marks where each file ends.
std::string dataFolderBytes(const std::string& collection) {
    std::string bytes;
    for (const char* name :
         {"data.idx", "data.txt", "data.re1", "data.toc", "data.re0", "sources.manifest"}) {
        bytes += readFile(collection + "/data/" + name) + "|";
    }
    return bytes;
}

TEST(IndexingRun, RecordsItsSourcesAndOptionsBesideTheDataSet) {
    TempFolder folder;
    writeGeneratedPdf(folder.file("Erste/a.pdf"), "Title: A\nwords of a\n");
    writeGeneratedPdf(folder.file("b.pdf"), "Title: B\nwords of b\n");
    writeFile(folder.file("b.keywords"), "Words = 1\n");
    IndexRequest request;
    request.title = "Meine Sammlung";
    request.outlineKeywords = true;
    ASSERT_TRUE(indexFolder(folder.path(), request).written);

    const std::optional<SourceManifest> manifest =
        parseManifest(readFile(folder.file("data/sources.manifest")));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->title, "Meine Sammlung");
    EXPECT_TRUE(manifest->outlineKeywords);
    std::vector<std::string> paths;
    for (const SourceStamp& file : manifest->files)
        paths.push_back(file.relativePath);
    // The paths are in byte order: the capital E sorts before b, and b.keywords before b.pdf.
    // Entry 2 below is therefore b.pdf. The keywords file counts as a source too.
    EXPECT_EQ(paths, (std::vector<std::string>{"Erste/a.pdf", "b.keywords", "b.pdf"}));
    EXPECT_EQ(manifest->files[2].size, fs::file_size(folder.file("b.pdf")));
    EXPECT_FALSE(outOfDate(folder.path()));

    // A new PDF in a subfolder is enough to make the data set out of date, and a second run with
    // the same request cures that.
    writeGeneratedPdf(folder.file("Erste/c.pdf"), "Title: C\nwords of c\n");
    ASSERT_TRUE(outOfDate(folder.path()));
    ASSERT_TRUE(indexFolder(folder.path(), request).written);
    EXPECT_FALSE(outOfDate(folder.path()));
}

// Stops the run at a chosen point: after that many files opened, or pages read (or the last
// page, when there are fewer).
class CancellingProgress : public IndexProgress {
public:
    CancellingProgress(size_t files, size_t pages) : m_files(files), m_pages(pages) {}
    void fileOpened(size_t filesDone, size_t) override {
        // The check comes before the new count is stored, so the call that reaches the limit is
        // not counted, only those after it. With a limit of 1, the first file finds 0 done and
        // adds nothing; a second would add 1.
        m_stepsAfterCancel += cancelled() ? 1 : 0;
        m_filesDone = filesDone;
    }
    void pageDone(size_t pagesDone, size_t pagesTotal, const std::string&) override {
        m_stepsAfterCancel += cancelled() ? 1 : 0;
        m_pagesDone = pagesDone;
        // Lowers a limit beyond the total to the total: 1000 with 5 pages in all becomes 5, so
        // cancelled() turns true at the last page. The file limit is not lowered, so 1000 there
        // means no stop by files.
        m_pages = std::min(m_pages, pagesTotal);
    }
    bool cancelled() const override { return m_filesDone >= m_files || m_pagesDone >= m_pages; }
    // Files opened or pages read once the run was to stop.
    int stepsAfterCancel() const { return m_stepsAfterCancel; }

private:
    size_t m_files, m_pages;
    size_t m_filesDone = 0, m_pagesDone = 0;
    int m_stepsAfterCancel = 0;
};

// Whenever the user cancels, the previous data set, its record and the collection list stay
// as they were, and nothing is left beside them.
TEST(IndexingRun, ACancelledRunLeavesEverythingAsItWas) {
    TempFolder folder;
    TempFolder settings;
    writeGeneratedPdf(folder.file("a.pdf"), "Title: A\nwords of a\n");
    ASSERT_TRUE(indexFolder(folder.path()).written);
    writeFile(settings.file("Falbrix2.ini"), "[Other]\r\nPath=/elsewhere\r\n");
    // Taken while the data set holds a.pdf alone; with the two files added below, a run carried
    // through would change these bytes.
    const std::string before = dataFolderBytes(folder.path());
    std::string longText = "# B\n";
    // The page limits of 1 and 2 below stop short of the end only if the run has more than two
    // pages; these rounds give this file 1800 words.
    for (int i = 0; i < 600; ++i)
        longText += "many more words ";
    writeGeneratedPdf(folder.file("b.pdf"), longText + "\n");
    writeGeneratedPdf(folder.file("c.pdf"), "Title: C\nwords of c\n");

    struct Point {
        size_t files, pages;
    };
    // While the files are opened, while pages are read, and after the last page.
    for (const Point point : {Point{1, 1000}, Point{1000, 1}, Point{1000, 2}, Point{1000, 1000}}) {
        SCOPED_TRACE(std::to_string(point.files) + " files, " + std::to_string(point.pages) +
                     " pages");
        // Made anew in each round and destroyed at its end, because a living update holds the
        // settings folder against a second one. It must outlive the run, since the request gets
        // only a plain pointer to it.
        const std::unique_ptr<IniFileUpdate> entry =
            collectionListEntry(settings.path(), "Neu", folder.path());
        IndexRequest request;
        request.sourceFolder = folder.path();
        request.title = "Collection";
        request.alongside = entry.get();
        CancellingProgress progress(point.files, point.pages);
        EXPECT_THROW(indexCollection(request, progress), IndexCancelled);
        EXPECT_EQ(progress.stepsAfterCancel(), 0);
        EXPECT_EQ(dataFolderBytes(folder.path()), before);
        EXPECT_EQ(readFile(settings.file("Falbrix2.ini")), "[Other]\r\nPath=/elsewhere\r\n");
    }
    // Checked after all four rounds, so a stray file left by any of them would show here.
    EXPECT_EQ(entryNames(folder.path()),
              (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf", "data"}));
    EXPECT_EQ(entryNames(settings.path()), std::vector<std::string>{"Falbrix2.ini"});
}

// Asks every 5 milliseconds and returns only when the outcome is no longer Running, so report and
// failure text can be read afterwards.
BackgroundIndex::Outcome waitForEnd(const BackgroundIndex& run) {
    while (run.outcome() == BackgroundIndex::Outcome::Running)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return run.outcome();
}

TEST(BackgroundIndexing, RunsOnAThreadOfItsOwnAndWritesTheListEntryWithTheDataSet) {
    TempFolder folder;
    TempFolder settings;
    writeGeneratedPdf(folder.file("a.pdf"), "Title: A\nwords of a\n");
    writeGeneratedPdf(folder.file("b.pdf"), "Title: B\nwords of b\n");
    IndexRequest request;
    request.sourceFolder = folder.path();
    request.title = "Neu";
    // The run begins with its construction and takes over the list entry, handed to it as a
    // temporary unique_ptr.
    BackgroundIndex run(request, collectionListEntry(settings.path(), "Neu", folder.path()));
    ASSERT_EQ(waitForEnd(run), BackgroundIndex::Outcome::Written) << run.failure();
    EXPECT_EQ(run.report().summary.documents, 2u);
    const BackgroundIndex::Progress progress = run.progress();
    EXPECT_EQ(progress.filesOpened, 2u);
    EXPECT_EQ(progress.filesTotal, 2u);
    EXPECT_EQ(progress.pagesRead, progress.pagesTotal);
    EXPECT_EQ(progress.pagesTotal, 2u);
    EXPECT_EQ(readFile(settings.file("Falbrix2.ini")), "[Neu]\nPath=" + folder.path() + "\n");
    EXPECT_TRUE(IndexedCollection(folder.path()).dataSet().isOpen());
}

TEST(BackgroundIndexing, TellsWhyItFailedOrThatItWasCancelled) {
    TempFolder folder;
    IndexRequest request;
    request.sourceFolder = folder.path();
    request.title = "Leer";
    // The folder holds no PDF file yet, so this run has to fail.
    BackgroundIndex empty(request);
    EXPECT_EQ(waitForEnd(empty), BackgroundIndex::Outcome::Failed);
    EXPECT_EQ(empty.failure(), "no PDF files below " + folder.path());

    writeGeneratedPdf(folder.file("a.pdf"), "Title: A\nwords of a\n");
    TempFolder settings;
    BackgroundIndex cancelled(request, collectionListEntry(settings.path(), "Leer", folder.path()));
    cancelled.cancel();
    EXPECT_EQ(waitForEnd(cancelled), BackgroundIndex::Outcome::Cancelled);
    EXPECT_FALSE(fs::exists(folder.file("data")));
    EXPECT_TRUE(fs::is_empty(settings.path()));

    // A run dropped while it reads stops, and leaves nothing.
    std::string many;
    for (int i = 0; i < 3000; ++i)
        many += "a great many words ";
    writeGeneratedPdf(folder.file("b.pdf"), "# Many\n" + many + "\n");
    {
        BackgroundIndex dropped(request);
        // Waits for the first file to be opened, so that the drop comes in the midst of the run;
        // the second condition ends the wait if the run ends by itself. The destructor at the
        // closing brace must have stopped the work before the folder is checked.
        while (dropped.progress().filesOpened == 0 &&
               dropped.outcome() == BackgroundIndex::Outcome::Running)
            std::this_thread::yield();
    }
    EXPECT_FALSE(fs::exists(folder.file("data")));
}

// Scans: pages that are pictures only.
void writeScannedPdf(const std::string& path, int pages) {
    FixtureDocument document;
    for (int page = 0; page < pages; ++page)
        document.pages.push_back({"Scanned page " + std::to_string(page + 1), "nothing to find"});
    document.scanned = true;
    // ASSERT_TRUE returns from the function it stands in, which is why this helper is void; on
    // failure the calling test goes on.
    ASSERT_TRUE(writePdf(path, document));
}

TEST(IndexingRun, PdfFilesWithoutTextMakeASoundDataSetWithoutWords) {
    TempFolder folder;
    writeScannedPdf(folder.file("scan-a.pdf"), 2);
    writeScannedPdf(folder.file("scan-b.pdf"), 3);
    const IndexReport report = indexFolder(folder.path());
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.withoutText, (std::vector<std::string>{"scan-a.pdf", "scan-b.pdf"}));
    EXPECT_EQ(report.summary.documents, 2u);
    EXPECT_EQ(report.summary.words, 0u);

    const IndexedCollection collection(folder.path());
    ASSERT_TRUE(collection.dataSet().isOpen());
    EXPECT_TRUE(collection.indexWords().empty());
    // The drawn page titles contain this very word, so a hit would mean that text had been taken
    // from the pictures.
    EXPECT_TRUE(collection.pagesFound("scanned").empty());
    // A file without words still gets a document number and a place in the chain.
    EXPECT_NE(collection.documentNamed("scan-b.pdf"), 0u);
    EXPECT_EQ(collection.collectionChain().size(), 3u); // the heading and the two documents
}

// With one scan beside one file with text, withoutText must name the scan alone.
TEST(IndexingRun, OnlyTheFilesWithoutAnyTextAreNamed) {
    TempFolder folder;
    writeScannedPdf(folder.file("scan.pdf"), 1);
    writeGeneratedPdf(folder.file("text.pdf"), "Title: Text\nreal words\n");
    const IndexReport report = indexFolder(folder.path());
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.withoutText, std::vector<std::string>{"scan.pdf"});
}

} // namespace
} // namespace falbrix::testing
