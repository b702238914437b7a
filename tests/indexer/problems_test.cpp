// What makes the indexer leave a file out or refuse to write, and that the previous data set
// survives every refusal.
#include "tests/indexer/indexed_collection.h"

#include "indexer/pdf_reader.h"
#include "tests/support/fifo_feeder.h"
#include "tests/support/raw_pdf.h"
#include "tests/support/temp_folder.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;

bool startsWith(const std::string& text, const std::string& start) {
    // Searching backwards from position 0 can match only at the very start, so the rest of a long
    // text is not scanned.
    return text.rfind(start, 0) == 0;
}

// The five data set files' bytes, to see that a refused run changed nothing.
std::string dataSetBytes(const std::string& collection) {
    std::string bytes;
    for (const char* name : {"idx", "txt", "re1", "toc", "re0"}) {
        // The separator keeps the files apart, so bytes that moved from the end of one file to the
        // start of the next would still show as a change.
        bytes += readFile(collection + "/data/data." + name) + "|";
    }
    return bytes;
}

// Starts each test with a data set already written from good.pdf, and with more.pdf added
// afterwards. A run that wrongly writes would take in more.pdf and so differ from m_before, which
// makes the comparison of bytes meaningful.
class Refusals : public ::testing::Test {
protected:
    void SetUp() override {
        writeGeneratedPdf(m_folder.file("good.pdf"), "Title: Good\nsound words\n");
        ASSERT_TRUE(indexFolder(m_folder.path()).written);
        // Has to be taken before more.pdf is added and after the first run has written.
        m_before = dataSetBytes(m_folder.path());
        writeGeneratedPdf(m_folder.file("more.pdf"), "Title: More\nfresh words\n");
    }

    TempFolder m_folder;
    std::string m_before;
};

TEST_F(Refusals, ProblemsNameTheirFilesAndLeaveThePreviousDataSet) {
    writeFile(m_folder.file("broken.pdf"), "%PDF-1.4 this is no PDF file");
    writeEncryptedPdf(m_folder.file("locked.pdf"));
    // more.keywords belongs to more.pdf by its name. That document has one page, so page 7 is out
    // of range while page 1 is accepted.
    writeFile(m_folder.file("more.keywords"), "Fresh = 1, 7\n  = 1\n@headings fr\nLonely\n");

    IndexReport report = indexFolder(m_folder.path());
    EXPECT_FALSE(report.written);
    ASSERT_FALSE(report.problems.empty());
    EXPECT_TRUE(
        startsWith(report.problems.front(), "broken.pdf: not a readable PDF file (poppler: "))
        << report.problems.front();
    // The first problem ends in poppler's own wording, so only its start is compared above; it is
    // removed here to let the rest be compared exactly, order included.
    report.problems.erase(report.problems.begin());
    const std::vector<std::string> expected = {
        "locked.pdf: encrypted", "more.keywords:1: \"7\" is not a page of the document (1 to 1)",
        "more.keywords:2: a line without a keyword",
        "more.keywords:3: unknown directive \"@headings fr\" (known: @headings de, @headings en)",
        "more.keywords:4: the keyword has no page"};
    EXPECT_EQ(report.problems, expected);
    EXPECT_EQ(dataSetBytes(m_folder.path()), m_before);
}

TEST_F(Refusals, AKeywordFileThatIsNoRegularFileIsAProblemNotAWait) {
    // An indexer that waited on the FIFO would be fed a sound keyword and report nothing.
    const FifoFeeder fifo(m_folder.file("more.keywords"), "Fresh = 1\n");
    const IndexReport report = indexFolder(m_folder.path());
    EXPECT_FALSE(report.written);
    EXPECT_EQ(report.problems,
              std::vector<std::string>{"more.keywords: is a FIFO, not a regular file"});
    // No reader was fed, so the problem was found from the kind of file, without reading its
    // content.
    EXPECT_EQ(fifo.readersFed(), 0);
    EXPECT_EQ(dataSetBytes(m_folder.path()), m_before);
}

TEST_F(Refusals, AKeywordFileLinkThatLoopsIsAProblemNotAStop) {
    // The link's target is relative and names the link itself, so following it can never reach a
    // file.
    fs::create_symlink("more.keywords", m_folder.file("more.keywords"));
    const IndexReport report = indexFolder(m_folder.path());
    EXPECT_FALSE(report.written);
    ASSERT_EQ(report.problems.size(), 1u);
    // What follows the colon is left open here, and only the part before it is compared.
    EXPECT_EQ(report.problems.front().rfind("more.keywords: cannot be opened: ", 0), 0u)
        << report.problems.front();
    EXPECT_EQ(dataSetBytes(m_folder.path()), m_before);
}

TEST_F(Refusals, KeepingGoingIndexesTheRest) {
    writeFile(m_folder.file("broken.pdf"), "not a PDF at all");
    IndexRequest request;
    // With keepGoing a problem is still reported, but it costs its own file alone and no longer
    // stops the writing.
    request.keepGoing = true;
    const IndexReport report = indexFolder(m_folder.path(), request);
    EXPECT_TRUE(report.written);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_TRUE(startsWith(report.problems.front(), "broken.pdf: not a readable PDF file"))
        << report.problems.front();
    // good.pdf and more.pdf; broken.pdf is not counted.
    EXPECT_EQ(report.summary.documents, 2u);
    const IndexedCollection collection(m_folder.path());
    EXPECT_EQ(collection.pagesFound("fresh").size(), 1u);
    // documentNamed gives 0 for a document the collection does not hold.
    EXPECT_EQ(collection.documentNamed("broken.pdf"), 0u);
}

// Counts the pages the indexer reads.
class PageCount : public IndexProgress {
public:
    void pageDone(size_t, size_t, const std::string&) override { ++pages; }
    size_t pages = 0;
};

TEST_F(Refusals, ADocumentNoDataSetCanHoldIsAProblemFoundBeforeAnyPageIsRead) {
    // A collection larger than one data set is split between documents, so each document has to
    // fit one: this one's register alone needs more records.
    std::string keywords;
    // The 70000 keywords take at least a record each, and with two more records the document needs
    // 70002, over the limit of 65533. They all name page 1, which exists, so no keyword fault
    // hides the problem under test.
    for (int i = 0; i < 70000; ++i) {
        keywords += "keyword" + std::to_string(i) + " = 1\n";
    }
    writeFile(m_folder.file("more.keywords"), keywords);
    IndexRequest request;
    request.sourceFolder = m_folder.path();
    PageCount progress;
    // Calls indexCollection directly, since the progress object has to be passed in; the source
    // folder must then be set in the request by hand.
    const IndexReport report = indexCollection(request, progress);
    EXPECT_FALSE(report.written);
    EXPECT_EQ(report.problems,
              std::vector<std::string>{"more.pdf: its title, contents and keywords need 70002 "
                                       "structure records, more than the 65533 a data set has "
                                       "room for"});
    // Has to be checked before the second run, which uses the same counter and does read pages.
    EXPECT_EQ(progress.pages, 0u);
    EXPECT_EQ(dataSetBytes(m_folder.path()), m_before);

    request.keepGoing = true;
    EXPECT_TRUE(indexCollection(request, progress).written);
    const IndexedCollection collection(m_folder.path());
    EXPECT_EQ(collection.documentNamed("more.pdf"), 0u);
    EXPECT_NE(collection.documentNamed("good.pdf"), 0u);
}

TEST_F(Refusals, ADocumentOfMoreThanTenThousandPagesIsLeftOut) {
    const std::string path = m_folder.file("huge.pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 10, 10);
    cairo_t* cr = cairo_create(surface);
    // One page more than allowed, 10001 in all, and left blank because the count alone decides.
    for (int page = 0; page < kMaxPagesPerDocument + 1; ++page) {
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // cairo completes the PDF file when the last reference to the surface goes, so both objects
    // must be released before the folder is indexed.
    cairo_surface_destroy(surface);

    // good.pdf and more.pdf are sound, yet without keepGoing a single problem is enough to refuse
    // the whole run.
    const IndexReport report = indexFolder(m_folder.path());
    EXPECT_FALSE(report.written);
    EXPECT_EQ(
        report.problems,
        std::vector<std::string>{"huge.pdf: 10001 pages, more than the 10000 a document can have"});
    EXPECT_EQ(dataSetBytes(m_folder.path()), m_before);

    // Alone in its folder it is named too, not taken for a file that cannot be read.
    TempFolder alone;
    fs::copy_file(path, alone.file("huge.pdf"));
    try {
        indexFolder(alone.path());
        // Reached only if indexFolder returns. FAIL records the failure and leaves the test
        // without throwing, so the handler below does not catch it.
        FAIL() << "nothing can be indexed";
    } catch (const std::runtime_error& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "none of the PDF files below " + alone.path() +
                      " can be indexed:\n  huge.pdf: 10001 pages, more than the 10000 a document "
                      "can have");
    }
}

TEST(Warnings, AnOutlineCutAtTheDeepestLevelKeptIsNamedWithItsFile) {
    TempFolder folder;
    folder.write("Tief/deep.pdf", outlinePdf(chainOfLevels(300)));
    writeGeneratedPdf(folder.file("Tief/flat.pdf"), "Title: Flat\nsound words\n");
    const IndexReport report = indexFolder(folder.path());
    // A shortened outline is a warning and not a problem, so the data set is written even without
    // keepGoing.
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.warnings,
              std::vector<std::string>{"Tief/deep.pdf: the outline goes deeper than 64 levels; "
                                       "the entries below are left out"});
    // The contents keep the nine levels the trees show, as for any outline.
    const IndexedCollection collection(folder.path());
    const std::vector<ChainRecord> chain =
        collection.documentChain(collection.documentNamed("Tief/deep.pdf"));
    size_t pageEntries = 0;
    for (const ChainRecord& entry : chain) {
        // The flag adds 0 or 1, which counts the page entries.
        pageEntries += entry.record.isPageEntry();
    }
    // There are 64 page entries, not nine: entries below the deepest level shown are raised to it
    // and not dropped.
    EXPECT_EQ(pageEntries, static_cast<size_t>(kDeepestOutlineLevel));
}

TEST(Refusal, AFolderWithoutPdfFilesIsAnError) {
    TempFolder folder;
    writeFile(folder.file("notes.txt"), "no PDF here");
    // A subfolder without PDF files must not count as something to index.
    fs::create_directories(folder.file("empty-group"));
    EXPECT_THROW(indexFolder(folder.path()), std::runtime_error);
    // The refusal comes before the data folder is made, so nothing is left behind in a folder that
    // was never indexed.
    EXPECT_FALSE(fs::exists(folder.file("data")));
}

TEST(Refusal, NothingReadableIsAnErrorThatNamesEachFile) {
    TempFolder folder;
    writeFile(folder.file("broken.pdf"), "not a PDF");
    writeEncryptedPdf(folder.file("Group/locked.pdf"));
    IndexRequest request;
    // keepGoing skips bad files, but with no file left to index the run still ends in an exception
    // rather than in a report.
    request.keepGoing = true;
    try {
        indexFolder(folder.path(), request);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        const std::string why = error.what();
        EXPECT_TRUE(startsWith(why, "none of the PDF files below " + folder.path() +
                                        " can be indexed:\n  "))
            << why;
        // The line break and indent in the search text show that the file has a line of its own in
        // the message; the position among the other files is left open.
        EXPECT_NE(why.find("\n  broken.pdf: not a readable PDF file (poppler: "), std::string::npos)
            << why;
        EXPECT_NE(why.find("\n  Group/locked.pdf: encrypted"), std::string::npos) << why;
    }
    EXPECT_FALSE(fs::exists(folder.file("data")));
}

// poppler reads some damaged files all the same; each is named once, whichever threads read
// its pages, with poppler's reason, and indexed.
TEST(Damage, AFileReadInSpiteOfDamageIsIndexedAndNamedOnce) {
    TempFolder folder;
    writeGeneratedPdf(folder.file("sound.pdf"), "Title: Sound\nsound words\n");
    writeDamagedPdf(folder.file("damaged.pdf"), 100); // pieces for several threads
    IndexRequest request;
    request.threads = 3;
    const IndexReport report = indexFolder(folder.path(), request);
    EXPECT_TRUE(report.written);
    EXPECT_TRUE(report.problems.empty()) << ::testing::PrintToString(report.problems);
    // Comparing the whole list shows that the damage is named once, though it is met on many pages
    // and by several threads.
    EXPECT_EQ(report.warnings,
              std::vector<std::string>{"damaged.pdf: damaged; indexed as far as it can be read "
                                       "(poppler: Unknown operator 'zork')"});
    const IndexedCollection collection(folder.path());
    const auto found = collection.pagesFound("damaged");
    ASSERT_EQ(found.size(), 1u);
    // All 100 pages are found under the word, so the damage cost none of them.
    EXPECT_EQ(found.begin()->second.size(), 100u);
}

} // namespace
} // namespace falbrix::testing
