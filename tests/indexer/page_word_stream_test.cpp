/*
 * Checks that PageWordStream hands over the index words of several files page by page, in file
 * order, however many threads read them. The caller gives the files with their page counts and a
 * thread count, then calls nextPage once for each page. The expected words come from
 * readInOneThread, which goes through PdfReader and indexWords directly. The fixture writes one
 * long and one short PDF file into a temporary folder for each test.
 */
#include "indexer/page_word_stream.h"

#include "demo/generator/pdf_maker.h"
#include "demo/generator/synthetic_source.h"
#include "indexer/index_words.h"
#include "indexer/pdf_reader.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace falbrix::testing {
namespace {

std::vector<std::vector<std::string>> readInOneThread(const std::string& path) {
    std::string whyNot;
    const auto reader = PdfReader::open(path, whyNot);
    std::vector<std::vector<std::string>> pages;
    for (int page = 0; page < reader->pageCount(); ++page) {
        pages.push_back(indexWords(reader->pageWords(page)));
    }
    return pages;
}

class Stream : public ::testing::Test {
protected:
    void SetUp() override {
        demo::writePdf(demo::layOutDocument(demo::syntheticSource(70, 3)),
                       m_folder.file("long.pdf"));
        demo::writePdf(demo::layOutDocument(demo::syntheticSource(2, 4)),
                       m_folder.file("short.pdf"));
    }
    TempFolder m_folder;
};

// Pieces of 32 pages read by four threads come back page by page in file order.
TEST_F(Stream, HandsOverEveryPageInOrder) {
    // The short file comes first here because it comes first in the stream below; the two orders
    // must match.
    std::vector<std::vector<std::string>> expected = readInOneThread(m_folder.file("short.pdf"));
    for (auto& page : readInOneThread(m_folder.file("long.pdf"))) {
        expected.push_back(std::move(page));
    }
    for (const unsigned threads : {1u, 4u}) {
        // The 70 pages of the long file make pieces of 32, 32 and 6, so with four threads a later
        // piece may be finished before an earlier one.
        PageWordStream stream({{m_folder.file("short.pdf"), 2}, {m_folder.file("long.pdf"), 70}},
                              threads);
        for (size_t page = 0; page < expected.size(); ++page) {
            ASSERT_EQ(stream.nextPage(), expected[page])
                << "page " << page << ", " << threads << " threads";
        }
        // Asking for more pages than were announced is a caller's mistake, hence logic_error; a
        // file that fails to open gives runtime_error.
        EXPECT_THROW(stream.nextPage(), std::logic_error);
    }
}

// With one thread the pages are read by the caller, with two by threads of their own.
TEST_F(Stream, AFileThatCannotBeOpenedAgainFailsAtItsFirstPage) {
    for (const unsigned threads : {1u, 2u}) {
        PageWordStream stream({{m_folder.file("short.pdf"), 2}, {m_folder.file("gone.pdf"), 3}},
                              threads);
        // The two pages of short.pdf must still arrive; the failure belongs to the third call, the
        // first page of gone.pdf.
        EXPECT_FALSE(stream.nextPage().empty()) << threads << " threads";
        EXPECT_FALSE(stream.nextPage().empty()) << threads << " threads";
        EXPECT_THROW(stream.nextPage(), std::runtime_error) << threads << " threads";
    }
}

TEST_F(Stream, StopsReadingWhenDroppedHalfWay) {
    // One of 140 pages is taken, so the threads still have work ahead when the stream is
    // destroyed.
    PageWordStream stream({{m_folder.file("long.pdf"), 70}, {m_folder.file("long.pdf"), 70}}, 4);
    EXPECT_FALSE(stream.nextPage().empty());
} // the destructor must not wait for pages nobody takes

} // namespace
} // namespace falbrix::testing
