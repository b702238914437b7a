#include "plugin/dataset/page_sections.h"

#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/support/record_patch.h"
#include "tests/support/sample_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace falbrix {
namespace {

// A collection of one document (index 2, its title record at 3, page entries from 4 on)
// with page entries at the given 1-based pages, in chain order.
class OneDocument {
public:
    explicit OneDocument(const std::vector<uint16_t>& entryPages) {
        DataSetBuilder builder;
        const int doc = builder.addDocument("a.pdf", "A");
        for (const uint16_t page : entryPages) {
            builder.addContentsEntry(doc, "p" + std::to_string(page), 1, page);
        }
        builder.addKeywordEntry(doc, "K", 2, 1); // keyword entries never count
        builder.addFlatChain("Root");
        m_files = builder.build();
    }
    void setSelfIndex(uint32_t record, uint16_t selfIndex) {
        testing::patchField(m_files.re0, record, StructureRecord::kSelfIndex, selfIndex);
    }
    void setNext(uint32_t record, uint32_t next) {
        testing::patchField(m_files.re0, record, StructureRecord::kNext, next);
    }
    StructureFile structure() { return structureOf(m_files); }

private:
    DataSetFiles m_files;
};

// The pages asked for in order (a result list read from the top), backwards (scrolling up)
// and jumping to and fro.
std::vector<std::vector<uint32_t>> pageOrders() {
    std::vector<uint32_t> ascending, descending, jumping;
    for (uint32_t page = 0; page < 20; ++page) {
        ascending.push_back(page);
        descending.push_back(19 - page);
        jumping.push_back(page % 2 == 0 ? page / 2 : 19 - page / 2);
    }
    return {ascending, descending, jumping, {3, 3, 2, 8, 8, 0, 14}};
}

// Whatever the order of a document's entries, and whatever the order the pages are asked for
// in, every page gets the entry the chain walk gives.
TEST(PageSections, AnswersAsTheChainWalkForEveryPage) {
    const std::vector<std::vector<uint16_t>> chains = {
        {},                   // a title without entries
        {1, 5, 9},            // in page order
        {3, 5},               // the first entry after page 1
        {1, 1, 4, 4, 4, 7},   // equal starts: the first of them wins
        {5, 2, 9, 3, 12, 12}, // out of page order, as some outlines are
        {9, 1, 2, 3},         // a late first entry hides the earlier pages after it
        {65535, 1},           // a start beyond every page stops the walk at once
    };
    for (const std::vector<uint16_t>& pages : chains) {
        OneDocument collection(pages);
        const StructureFile structure = collection.structure();
        for (const std::vector<uint32_t>& order : pageOrders()) {
            PageSections sections(structure);
            for (const uint32_t page : order) {
                SCOPED_TRACE(::testing::Message()
                             << pages.size() << " entries from page "
                             << (pages.empty() ? 0 : pages.front()) << ", page " << page
                             << " of an order beginning " << order.front() << ", " << order[1]);
                const std::optional<uint16_t> entry = structure.entryForPage(2, page);
                EXPECT_EQ(sections.entryForPage(2, page), entry);
                EXPECT_EQ(sections.sectionText(2, page),
                          entry ? std::optional<std::string_view>(structure.recordText(*entry))
                                : std::nullopt);
            }
        }
    }
}

TEST(PageSections, FindsTheCoveringEntryOfPagesOneFiveNine) {
    OneDocument collection({1, 5, 9});
    PageSections sections(collection.structure());
    struct Case {
        uint32_t page; // 0-based
        std::optional<uint16_t> entry;
    };
    for (const Case& c :
         {Case{0, 4}, Case{3, 4}, Case{4, 5}, Case{6, 5}, Case{8, 6}, Case{9999, 6}}) {
        EXPECT_EQ(sections.entryForPage(2, c.page), c.entry) << "page " << c.page;
    }
    EXPECT_EQ(sections.entryForPage(400, 0), std::nullopt) << "beyond the last record";
}

TEST(PageSections, SwitchingDocumentsReadsEachOnesOwnEntries) {
    DataSetFiles files = testing::exampleCollection().build();
    const StructureFile structure = structureOf(files);
    PageSections sections(structure);
    // Document 3 has entries at pages 1 (record 7) and 3 (record 8); document 5 has none.
    EXPECT_EQ(sections.entryForPage(3, 2), 8);
    EXPECT_EQ(sections.entryForPage(5, 2), std::nullopt);
    EXPECT_EQ(sections.entryForPage(3, 0), 7);
    EXPECT_EQ(sections.entryForPage(3, 2), 8);
}

// The text is that of the record the entry names, as the row text has always read it, also
// where a damaged entry names another record.
TEST(PageSections, ASectionsTextIsThatOfTheRecordItsEntryNames) {
    OneDocument collection({1, 5, 9});
    collection.setSelfIndex(5, 4); // the entry at page 5 names the one at page 1
    const StructureFile structure = collection.structure();
    PageSections sections(structure);
    EXPECT_EQ(sections.sectionText(2, 0), "p1");
    EXPECT_EQ(sections.entryForPage(2, 5), 4);
    EXPECT_EQ(sections.sectionText(2, 5), "p1");
    EXPECT_EQ(sections.sectionText(2, 9), "p9");
    EXPECT_EQ(sections.sectionText(3, 9), std::nullopt) << "a title record is no document";
}

TEST(PageSections, ALoopingChainEndsLikeTheWalk) {
    OneDocument collection({1, 5, 9});
    // The entry at page 9 (record 6) leads back to the one at page 5 (record 5).
    collection.setNext(6, 5);
    const StructureFile structure = collection.structure();
    PageSections sections(structure);
    for (uint32_t page = 0; page < 20; ++page) {
        EXPECT_EQ(sections.entryForPage(2, page), structure.entryForPage(2, page))
            << "page " << page;
    }
    EXPECT_EQ(sections.entryForPage(2, 6), 5);
}

} // namespace
} // namespace falbrix
