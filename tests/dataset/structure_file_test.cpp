/*
 * Checks how a StructureFile reads records, titles, file names and paths, looks up the entry
 * covering a page, and walks chains and subtrees, also where records are damaged or loop. Most
 * tests let a DataSetBuilder produce the files in memory; others fill raw record bytes to get
 * chains and damage of an exact shape. The StructureFile works on the bytes of the data set in
 * place, so those bytes must outlive it, and a field patched afterwards shows in its next reads.
 */
#include "plugin/dataset/structure_file.h"

#include "plugin/dataset/file_system.h"
#include "plugin/dataset/writer/data_set_builder.h"
#include "tests/support/record_patch.h"
#include "tests/support/sample_collection.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace falbrix {
namespace {

// A flat collection of one document for each case, named by its fileName, from record 2 on.
template <typename Cases> DataSetFiles filesOfDocuments(const Cases& cases) {
    DataSetBuilder builder;
    for (const auto& c : cases) {
        builder.addDocument(c.fileName, "Title");
    }
    builder.addFlatChain("Root");
    return builder.build();
}

class StructureFileTest : public ::testing::Test {
protected:
    // The default argument gives the fixture the default constructor that TEST_F needs, filled
    // with the example collection.
    explicit StructureFileTest(DataSetBuilder builder = testing::exampleCollection())
        : m_files(builder.build()), m_structure(structureOf(m_files)) {}

    // Must stay declared before m_structure: members are initialised in the order of their
    // declaration, and m_structure is made from these files.
    DataSetFiles m_files;
    StructureFile m_structure;
};

TEST_F(StructureFileTest, WriterLaysOutTheExampleRecordByRecord) {
    struct Expected {
        uint8_t kind, level;
        uint32_t next, first;
        uint16_t target;
        uint8_t textMode;
        const char* text;
    };
    // The head comes first, then the collection's chain (records 1 to 5), then each document's
    // title followed by its entries. So document 3 has its title at 6 and entries 7 to 10, and
    // document 5 has its title at 11. A next of 0 ends a chain. A document record's target is its
    // own index, an entry's target its 1-based page.
    const Expected expected[] = {
        {0, 1, 0, 1, 0, 0, nullptr},         {0, 1, 2, 0, 0, 0, "Sammlung"},
        {0, 2, 3, 0, 0, 0, "Gruppe A"},      {0, 3, 4, 6, 3, 0, "a.pdf"},
        {0, 2, 5, 0, 0, 0, "Gruppe B"},      {0, 3, 0, 11, 5, 0, "b.pdf"},
        {0, 0, 7, 0, 0, 0, "Titel A"},       {1, 1, 8, 0, 1, 0, "Kapitel 1"},
        {1, 2, 9, 0, 3, 0, "Abschnitt 1.1"}, {2, 2, 10, 0, 20, 0, "A"},
        {2, 3, 0, 0, 4, 1, "Apfel"},         {0, 0, 0, 0, 0, 0, "Titel B"},
    };
    ASSERT_EQ(m_structure.recordCount(), std::size(expected));
    for (uint32_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const StructureRecord r = *m_structure.structureRecord(i);
        EXPECT_EQ(r.selfIndex, i);
        EXPECT_EQ(r.kind, expected[i].kind);
        EXPECT_EQ(r.level, expected[i].level);
        EXPECT_EQ(r.next, expected[i].next);
        EXPECT_EQ(r.target, expected[i].target);
        EXPECT_EQ(r.textMode, expected[i].textMode);
        // The head's expected text is a null pointer, which must not be compared with a string;
        // its first field is the start of the collection's chain.
        if (i != 0) {
            EXPECT_EQ(r.first, expected[i].first);
            EXPECT_EQ(m_structure.recordText(r), expected[i].text);
        } else {
            EXPECT_EQ(r.first, expected[i].first);
        }
    }
}

TEST_F(StructureFileTest, ReadsTitlesFileNamesAndPaths) {
    EXPECT_EQ(m_structure.collectionStart(), 1u);
    EXPECT_EQ(m_structure.documentTitle(3), "Titel A");
    EXPECT_EQ(m_structure.documentTitle(5), "Titel B");
    EXPECT_EQ(m_structure.documentFileName(5), "b.pdf");
    EXPECT_EQ(m_structure.documentPath("/media/cd", 3), "/media/cd/a.pdf");
}

TEST(StructureFile, APathThatLeavesTheCollectionFolderIsNoPath) {
    struct Case {
        const char* fileName;
        bool inside;
    };
    // Each refused name has a component that is exactly "..", starts with a slash or backslash, or
    // starts with a drive letter and colon. Both kinds of slash separate components. Dots within a
    // longer component, as in "a..b.pdf" or "...pdf", are ordinary characters.
    const Case cases[] = {
        {"a.pdf", true},        {"Sub/a.pdf", true},       {"Sub\\Deeper\\a.pdf", true},
        {"./a.pdf", true},      {"a..b.pdf", true},        {"..a.pdf", true},
        {"Sub/...pdf", true},   {"../a.pdf", false},       {"..\\a.pdf", false},
        {"Sub/../../a", false}, {"Sub\\..\\..\\a", false}, {"Sub/..", false},
        {"..", false},          {"/etc/passwd", false},    {"\\\\server\\share\\a.pdf", false},
        {"C:\\a.pdf", false},   {"c:a.pdf", false},
    };
    DataSetFiles files = filesOfDocuments(cases);
    const StructureFile structure = structureOf(files);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(staysInsideFolder(c.fileName), c.inside);
        const uint32_t document = i + 2; // after the head record and the root heading
        ASSERT_EQ(structure.documentFileName(document), c.fileName);
        // An accepted name is joined to the folder just as it is stored, backslashes included; a
        // refused one gives an empty string.
        EXPECT_EQ(structure.documentPath("/media/cd", document),
                  c.inside ? std::string("/media/cd/") + c.fileName : std::string());
    }
}

// The name stays inside, the file it reaches need not: a link inside the collection that leads
// out of it makes no path, one that leads elsewhere inside it does, and so does a collection
// folder that is itself reached through a link.
TEST(StructureFile, APathThroughALinkOutOfTheCollectionFolderIsNoPath) {
    namespace fs = std::filesystem;
    const testing::TempFolder top;
    const std::string collection = top.makeFolder("collection");
    const std::string outside = top.write("outside/secret.pdf", "%PDF");
    top.write("collection/Sub/in.pdf", "%PDF");
    fs::create_symlink(outside, top.file("collection/out.pdf"));
    // A relative link is resolved from the folder that holds it, so this one leads to the outside
    // folder beside the collection, and "away/secret.pdf" reaches the same file as "out.pdf".
    fs::create_symlink("../outside", top.file("collection/away"));
    fs::create_symlink("Sub/in.pdf", top.file("collection/here.pdf"));
    fs::create_symlink(collection, top.file("linked"));
    struct Case {
        const char* fileName;
        bool path;
    };
    // A name with no file behind it still gets a path, so a path is no proof that the document
    // exists.
    const Case cases[] = {{"out.pdf", false},   {"away/secret.pdf", false}, {"here.pdf", true},
                          {"Sub/in.pdf", true}, {"missing.pdf", true},      {"Sub\\in.pdf", true}};
    DataSetFiles files = filesOfDocuments(cases);
    const StructureFile structure = structureOf(files);
    // The expected path begins with the folder as it was passed in, so through "linked" it keeps
    // the link's name and not the folder the link leads to.
    for (const std::string& folder : {collection, top.file("linked")}) {
        for (uint32_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(folder + " " + c.fileName);
            EXPECT_EQ(structure.documentPath(folder, i + 2),
                      c.path ? folder + "/" + c.fileName : std::string());
        }
    }
}

TEST_F(StructureFileTest, FindsTheEntryCoveringAPage) {
    // Pages are asked for 0-based but stored 1-based: page 2 is stored page 3, where record 8
    // starts. Page 10 still belongs to record 8, because the keyword entries 9 and 10 are passed
    // over, although record 10 names page 4.
    EXPECT_EQ(m_structure.entryForPage(3, 2), 8);
    EXPECT_EQ(m_structure.entryForPage(3, 10), 8);
    EXPECT_EQ(m_structure.entryForPage(3, 0), 7);
    EXPECT_EQ(m_structure.entryForPage(5, 0), std::nullopt); // a title without entries
}

// Collects the visited indices in order. Without baseLevel the start record's own level bounds the
// walk; with it the caller sets the bound.
std::vector<uint32_t> subtreeOf(const StructureFile& structure, uint32_t start,
                                std::optional<uint8_t> baseLevel = std::nullopt) {
    std::vector<uint32_t> visited;
    const auto visit = [&](uint32_t index, const StructureRecord&) {
        visited.push_back(index);
        return true;
    };
    if (baseLevel) {
        structure.walkSubtree(start, *baseLevel, visit);
    } else {
        structure.walkSubtree(start, visit);
    }
    return visited;
}

TEST_F(StructureFileTest, SubtreeWalkEndsAtTheFirstRecordNotDeeperThanTheStart) {
    using Records = std::vector<uint32_t>;
    EXPECT_EQ(subtreeOf(m_structure, 1), (Records{1, 2, 3, 4, 5})) << "the root heading";
    // Record 3 has level 3, deeper than the start's 2, and is visited; record 4 has level 2 again
    // and ends the walk unvisited.
    EXPECT_EQ(subtreeOf(m_structure, 2), (Records{2, 3})) << "a group ends at the next group";
    EXPECT_EQ(subtreeOf(m_structure, 3), (Records{3})) << "a document record has no subtree";
    EXPECT_EQ(subtreeOf(m_structure, 5), (Records{5})) << "the last record of the chain";
    EXPECT_EQ(subtreeOf(m_structure, 6, 0), (Records{6, 7, 8, 9, 10})) << "a document chain";
    EXPECT_EQ(subtreeOf(m_structure, 7), (Records{7, 8, 9, 10})) << "chapter 1 holds the rest";
    EXPECT_EQ(subtreeOf(m_structure, 8), (Records{8})) << "level 2 is followed by level 2";
    EXPECT_EQ(subtreeOf(m_structure, 0), Records{}) << "a start of 0 is an empty walk";
    EXPECT_EQ(subtreeOf(m_structure, 400), Records{}) << "beyond the last record";
}

TEST_F(StructureFileTest, SubtreeWalkStopsEarlyAndEndsOnALoop) {
    std::vector<uint32_t> visited;
    m_structure.walkSubtree(1, [&](uint32_t index, const StructureRecord&) {
        visited.push_back(index);
        // Returning false ends the walk, but record 3 has been noted by then, so it is the last in
        // the list.
        return index != 3;
    });
    EXPECT_EQ(visited, (std::vector<uint32_t>{1, 2, 3}));
    // Apfel (record 10) points back at section 1.1, deeper than the start: the chain loops
    // inside the subtree and the walk still ends.
    testing::patchField(m_files.re0, 10, StructureRecord::kNext, 8);
    const std::vector<uint32_t> looped = subtreeOf(m_structure, 7);
    // The chain now runs 7, 8, 9, 10, 8, 9 and so on, always deeper than level 1, so no level ends
    // it. Records may come more than once before the loop is noticed; hence a bound on the length
    // and a check of the first four only.
    EXPECT_LE(looped.size(), m_structure.recordCount());
    EXPECT_EQ(std::vector<uint32_t>(looped.begin(), looped.begin() + 4),
              (std::vector<uint32_t>{7, 8, 9, 10}));
}

// The walk over a chain of records 1 to n whose last record goes on at loopStart (0: the chain
// ends), in a file of many more records.
std::vector<uint32_t> walkOfChain(uint32_t n, uint32_t loopStart) {
    // The zeroed records have a next of 0, which ends a chain. The last index is 99999, so n must
    // not be larger.
    std::vector<unsigned char> re0(100000 * StructureRecord::kSize, 0);
    for (uint32_t i = 1; i <= n; ++i) {
        testing::patchField(re0, i, StructureRecord::kNext, i == n ? loopStart : i + 1);
    }
    const StructureFile structure(re0.data(), re0.size(), {});
    std::vector<uint32_t> visited;
    structure.walkChain(1, [&](uint32_t index, const StructureRecord&) {
        visited.push_back(index);
        return true;
    });
    return visited;
}

TEST(StructureFile, AChainThatLoopsIsWalkedInTimeOfItsOwnLengthNotOfTheFile) {
    struct Case {
        uint32_t records;
        uint32_t loopStart;
    };
    // The loops vary in length and in the run of records before them: {1, 1} is a record leading
    // to itself, {1000, 999} a long run into a loop of two, {99999, 1} a loop over the whole
    // chain.
    const Case cases[] = {{1, 1},     {2, 1},  {2, 2},        {5, 2},    {5, 5},
                          {64, 1},    {65, 1}, {1000, 999},   {1000, 2}, {1000, 0},
                          {99999, 1}, {3, 0},  {99999, 50000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, looping to " +
                     std::to_string(c.loopStart));
        const std::vector<uint32_t> visited = walkOfChain(c.records, c.loopStart);
        // Must hold before the loop below, which indexes the first c.records visits.
        ASSERT_GE(visited.size(), c.records);
        for (uint32_t i = 0; i < c.records; ++i) {
            ASSERT_EQ(visited[i], i + 1) << "every record in chain order";
        }
        if (c.loopStart == 0) {
            EXPECT_EQ(visited.size(), c.records);
        } else {
            // A looping walk may repeat records, but its length is bound to the chain: {5, 2} may
            // take at most 15 visits in a file of 100000 records.
            EXPECT_LE(visited.size(), 3 * c.records);
        }
    }
}

TEST(StructureFile, PageLookupOverEntriesAtPagesOneFiveNine) {
    struct Case {
        std::vector<uint16_t> entryPages;
        uint32_t page;     // 0-based
        int expectedEntry; // position in entryPages, -1 for none
    };
    // Page 6 is stored page 7, which lies between the entries at 5 and 9, so position 1 covers it.
    // With entries at 3 and 5, page 0 is stored page 1, before the first entry, and has none.
    const Case cases[] = {
        {{1, 5, 9}, 0, 0},  {{1, 5, 9}, 6, 1}, {{1, 5, 9}, 8, 2},
        {{1, 5, 9}, 20, 2}, {{3, 5}, 0, -1},   {{1, 1, 4}, 0, 0}, // the first equal entry wins
    };
    for (const Case& c : cases) {
        DataSetBuilder builder;
        const int doc = builder.addDocument("a.pdf", "A");
        builder.addKeywordEntry(doc, "K", 2, 1); // keyword entries never count
        for (const uint16_t page : c.entryPages) {
            builder.addContentsEntry(doc, "p" + std::to_string(page), 1, page);
        }
        builder.addFlatChain("Root");
        const DataSetFiles files = builder.build();
        // StructureFile takes a pointer to writable bytes, since setTextMode writes through it.
        // This test only reads, so the const files stay unchanged.
        const StructureFile structure(const_cast<unsigned char*>(files.re0.data()),
                                      files.re0.size(), {files.toc.data(), files.toc.size()});
        const std::optional<uint16_t> entry = structure.entryForPage(2, c.page);
        SCOPED_TRACE(c.page);
        if (c.expectedEntry < 0) {
            EXPECT_EQ(entry, std::nullopt);
        } else {
            // Stops the test here if there is no entry, as the next check dereferences it.
            ASSERT_TRUE(entry);
            // Title at 3, contents entries from 4 on (keyword entries come after them).
            EXPECT_EQ(*entry, 4 + c.expectedEntry);
        }
    }
}

TEST(StructureFile, HeadWithoutContentsStartsNothing) {
    // No chain entry is added, so the head's first field stays 0. Index 0 is the head itself,
    // which lets 0 stand for "no record" and makes the walk below visit nothing.
    DataSetBuilder builder;
    builder.addDocument("a.pdf", "A");
    const DataSetFiles files = builder.build();
    const StructureFile structure(const_cast<unsigned char*>(files.re0.data()), files.re0.size(),
                                  {files.toc.data(), files.toc.size()});
    EXPECT_EQ(structure.collectionStart(), 0u);
    int visited = 0;
    structure.walkChain(structure.collectionStart(), [&](uint32_t, const StructureRecord&) {
        ++visited;
        return true;
    });
    EXPECT_EQ(visited, 0);
}

TEST(StructureFile, DamagedRecordsReadAsAbsent) {
    // Three records: the head, one whose chain loops onto itself, one with a text offset far
    // beyond data.toc; and a toc whose last text has no zero byte.
    std::vector<unsigned char> re0(3 * StructureRecord::kSize, 0);
    testing::patchField(re0, 1, StructureRecord::kNext, 1);  // itself
    testing::patchField(re0, 1, StructureRecord::kFirst, 2); // its text stays at offset 0
    testing::patchField(re0, 2, StructureRecord::kTextOffset, 0xFFFFFF);
    const std::string toc = "unterminated";
    const StructureFile structure(re0.data(), re0.size(),
                                  {reinterpret_cast<const unsigned char*>(toc.data()), toc.size()});
    // A text without a zero byte ends where data.toc ends.
    EXPECT_EQ(structure.recordText(1), "unterminated");
    EXPECT_EQ(structure.recordText(2), "");
    EXPECT_EQ(structure.structureRecord(3), std::nullopt);
    // Record 1 names record 2 as its title, and that record's text offset lies beyond data.toc, so
    // the title is empty.
    EXPECT_EQ(structure.documentTitle(1), "");
    EXPECT_EQ(structure.documentTitle(400), "");
    EXPECT_EQ(structure.entryForPage(400, 0), std::nullopt);
    int visits = 0;
    structure.walkChain(1, [&](uint32_t, const StructureRecord&) {
        ++visits;
        return true;
    });
    EXPECT_LE(visits, 3);
    structure.entryForPage(1, 5); // ends although the chain loops
}

} // namespace
} // namespace falbrix
