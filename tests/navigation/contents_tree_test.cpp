/*
 * Checks how a collection's chain of records becomes a contents tree and how the tree answers a
 * choice, an unfold and a clear. A DataSetBuilder describes the collection, BuiltStructure turns
 * it into structure files in memory, and ContentsTree inserts items into a RecordingOutline whose
 * lines() show the outcome as text. Filling inserts the headings and documents; a document's own
 * entries follow only when it is chosen or unfolded. Tests that damage a record do so between
 * building and filling, because the tree reads the records while it fills.
 */
#include "plugin/navigation/contents_tree.h"

#include "tests/navigation/built_structure.h"
#include "tests/navigation/recording_outline.h"
#include "tests/support/sample_collection.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace falbrix {
namespace {

using testing::BuiltStructure;
using testing::RecordingOutline;
using Lines = std::vector<std::string>;
using Opened = std::vector<std::pair<int32_t, int32_t>>; // document, page

// Joins a tree to a recording view, a selection and a list of opened pages. The tree is given the
// view and the selection by name, so both are declared before it and exist when it is constructed.
class ContentsTreeTest : public ::testing::Test {
protected:
    // Fills the tree from the builder's collection and counts the progress steps.
    void fill(const DataSetBuilder& builder) {
        // Kept in a member because a document's entries are read later, when it is chosen or
        // unfolded, and the structure's buffers must still be there.
        m_built = std::make_unique<BuiltStructure>(builder);
        // The count a progress display would be given in advance; the steps taken by fill() must
        // add up to it.
        m_total = ContentsTree::collectionLinkCount(m_built->shards());
        m_contents.fill(m_built->shards(), [this] { ++m_steps; });
    }

    RecordingOutline m_view;
    ContentsSelection m_selection;
    Opened m_opened;
    ContentsTree m_contents{m_view, m_selection, [this](int32_t document, int32_t page) {
                                m_opened.emplace_back(document, page);
                            }};
    std::unique_ptr<BuiltStructure> m_built;
    uint32_t m_total = 0;
    uint32_t m_steps = 0;
};

TEST_F(ContentsTreeTest, LevelsOfTheCollectionChainNestTheHeadings) {
    struct Case {
        std::vector<uint8_t> levels;
        // One string per item: two spaces for each depth, the text, the image number after "#",
        // then "*" if expanded or "+" for an expand button.
        Lines expected;
    };
    // A heading's image follows its record's level, not its depth: R2 of {0, 1, 0} lies one step
    // down but has #0, while R2 of {1, 3} has #4 at the same depth.
    const Case cases[] = {
        {{1, 2, 3, 2, 1}, {"R1 #0 *", "  R2 #4", "    R3 #4", "  R4 #4", "R5 #0"}},
        // A rise by more than one puts the deeper record under the last inserted item.
        {{1, 3}, {"R1 #0 *", "  R2 #4"}},
        // Falling back to a level whose slot was never filled: under the last item above it.
        {{1, 3, 2, 1}, {"R1 #0 *", "  R2 #4", "  R3 #4", "R4 #0"}},
        // Level 0 at the top level, level 1 below it.
        {{0, 1, 0}, {"R1 #0 *", "  R2 #0", "R3 #0"}},
        // Levels beyond 9 are shown beside the level-9 records.
        {{1, 9, 12, 200, 1}, {"R1 #0 *", "  R2 #4", "  R3 #4", "  R4 #4", "R5 #0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels));
        DataSetBuilder builder;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            builder.addChainEntry("R" + std::to_string(i + 1), c.levels[i]);
        }
        RecordingOutline fresh;
        ContentsSelection none;
        ContentsTree tree(fresh, none, [](int32_t, int32_t) {});
        const BuiltStructure structure(builder);
        // An empty progress function is allowed.
        tree.fill(structure.shards(), {});
        EXPECT_EQ(fresh.lines(), c.expected);
        EXPECT_EQ(tree.selectedItem(), fresh.rootItem());
        EXPECT_EQ(fresh.finishedFills, 1);
    }
}

TEST_F(ContentsTreeTest, DocumentsShowTheirTitlesAndAnExpandButtonOnlyWithEntries) {
    fill(testing::exampleCollection());
    EXPECT_EQ(m_view.lines(), (Lines{"Sammlung #0 *", "  Gruppe A #4", "    Titel A #16 +",
                                     "  Gruppe B #4", "    Titel B #16"}));
    // Progress counts the steps from one record to the next, so a chain of n records gives n - 1.
    EXPECT_EQ(m_total, 4u) << "five records, four links";
    EXPECT_EQ(m_steps, m_total);

    const ContentsItemData* heading = m_contents.itemData(m_view.find("Gruppe B"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->documentIndex, 0);
    EXPECT_EQ(heading->value, 4) << "a heading carries its record";
    const ContentsItemData* document = m_contents.itemData(m_view.find("Titel A"));
    ASSERT_TRUE(document);
    // A document is known by the number of its record in the chain: Sammlung is 1, Gruppe A 2,
    // Titel A 3, Gruppe B 4 and Titel B 5. Headings have 0 here.
    EXPECT_EQ(document->documentIndex, 3);
    EXPECT_EQ(document->value, 3);
    EXPECT_EQ(document->state, ContentsTree::kNotLoaded);
    EXPECT_EQ(m_contents.itemDataCount(), 5u);
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(ContentsTreeTest, ChoosingADocumentLoadsItsEntriesOnceAndOpensPageOne) {
    fill(testing::exampleCollection());
    const OutlineItem document = m_view.find("Titel A");
    m_contents.choose(document);
    EXPECT_EQ(m_view.selected, document);
    EXPECT_EQ(m_opened, (Opened{{3, 1}}));
    // The first number is 1 for a document and 0 for a heading; the second is the record number.
    EXPECT_EQ(m_selection, (ContentsSelection{1, 3}));
    // Keyword entries stay out; a level-2 entry turns its parent into the blank page.
    EXPECT_EQ(m_view.lines(),
              (Lines{"Sammlung #0 *", "  Gruppe A #4", "    Titel A #16", "      Kapitel 1 #8",
                     "        Abschnitt 1.1 #12", "  Gruppe B #4", "    Titel B #16"}));
    EXPECT_FALSE(m_view.isExpanded(document)) << "loading does not expand";
    EXPECT_EQ(m_contents.itemData(document)->state, ContentsTree::kLoaded);
    EXPECT_EQ(m_view.repaints, 1);
    EXPECT_TRUE(m_view.waitCursorShown);
    // Zero means the wait cursor was taken back as often as it was set.
    EXPECT_EQ(m_view.waitCursorDepth, 0);
    const ContentsItemData* entry = m_contents.itemData(m_view.find("Abschnitt 1.1"));
    EXPECT_EQ(entry->documentIndex, 3);
    EXPECT_EQ(entry->value, 3) << "an entry carries its page";
    EXPECT_EQ(entry->state, 0);

    // The state kLoaded keeps a second choice from inserting the entries twice; the page is opened
    // again all the same.
    const int inserts = m_view.inserts;
    m_contents.choose(document);
    EXPECT_EQ(m_view.inserts, inserts) << "a loaded document inserts nothing";
    EXPECT_EQ(m_opened.back(), std::make_pair(3, 1));
}

TEST_F(ContentsTreeTest, AChoiceOpensWhatItStandsForAndRecordsTheSelection) {
    fill(testing::exampleCollection());
    // Kapitel 1 and Abschnitt 1.1 are not in the view until their document has been loaded.
    m_contents.choose(m_view.find("Titel A"));
    struct Case {
        const char* item;
        Opened opened; // what this choice opens
        ContentsSelection selection;
    };
    const Case cases[] = {
        {"Abschnitt 1.1", {{3, 3}}, {1, 3}}, // an entry: its document at its page
        {"Gruppe B", {}, {0, 4}},            // a heading: nothing, the heading's record
        {"Titel B", {{5, 1}}, {1, 5}},       // a document without entries: page 1
        {"Sammlung", {}, {0, 1}},
        {"Kapitel 1", {{3, 1}}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        m_opened.clear();
        const OutlineItem item = m_view.find(c.item);
        ASSERT_TRUE(item);
        m_contents.choose(item);
        EXPECT_EQ(m_contents.selectedItem(), item);
        EXPECT_EQ(m_opened, c.opened);
        EXPECT_EQ(m_selection, c.selection);
    }
    EXPECT_FALSE(m_view.find("Titel B") == nullptr);
    EXPECT_EQ(m_view.firstChild(m_view.find("Titel B")), nullptr) << "nothing to load";
}

// A title that contains "Buchindex" anywhere is replaced as a whole, so "Teil Buchindexe" becomes
// "Stichworte" too. The match is case-sensitive and leaves "buchindex" alone. Headings, documents
// and entries follow the same rule.
TEST_F(ContentsTreeTest, TitlesWithBuchindexShowTheRegisterTitle) {
    DataSetBuilder builder;
    const int book = builder.addDocument("a.pdf", "Handbuch (Buchindex)");
    builder.addContentsEntry(book, "Buchindex", 1, 4);
    builder.addContentsEntry(book, "buchindex", 1, 5);
    builder.addContentsEntry(book, "Teil Buchindexe", 1, 6);
    builder.addChainEntry("Buchindex der Reihe", 1);
    builder.addChainEntry("", 2, book);
    // Set before filling, so that the headings inserted by fill() already get it.
    m_contents.setRegisterTitle("Stichworte");
    fill(builder);
    m_contents.choose(m_view.find("Stichworte")); // the root heading
    // Reached by position, since its text is the same as the root's.
    m_contents.choose(m_view.at({0, 0}));         // the document
    EXPECT_EQ(m_view.lines(), (Lines{"Stichworte #0 *", "  Stichworte #16", "    Stichworte #12",
                                     "    buchindex #12", "    Stichworte #12"}));
}

TEST_F(ContentsTreeTest, UnfoldLoadsAndExpandsTheBranchThenCollapsesIt) {
    DataSetBuilder builder;
    const int a = builder.addDocument("a.pdf", "Alpha");
    const int b = builder.addDocument("b.pdf", "Beta");
    const int c = builder.addDocument("c.pdf", "Gamma");
    builder.addContentsEntry(a, "A1", 1, 1);
    builder.addContentsEntry(a, "A1.1", 2, 2);
    builder.addContentsEntry(b, "B1", 1, 3);
    builder.addContentsEntry(c, "C1", 1, 4);
    builder.addChainEntry("Sammlung", 1);
    builder.addChainEntry("Gruppe", 2);
    builder.addChainEntry("", 3, a);
    builder.addChainEntry("", 3, b);
    builder.addChainEntry("Andere", 2);
    builder.addChainEntry("", 3, c);
    fill(builder);
    const OutlineItem group = m_view.find("Gruppe");
    // Pointing selects the item without opening or loading anything; unfold() then works on it.
    m_contents.pointAt(group);
    EXPECT_EQ(m_view.selected, group);

    // Every item of the branch is expanded, the leaves too.
    m_contents.unfold();
    // Gamma lies outside the branch and keeps its "+", which shows that its entries were not
    // loaded.
    EXPECT_EQ(m_view.lines(), (Lines{"Sammlung #0 *", "  Gruppe #4 *", "    Alpha #16 *",
                                     "      A1 #8 *", "        A1.1 #12 *", "    Beta #16 *",
                                     "      B1 #12 *", "  Andere #4", "    Gamma #16 +"}));
    EXPECT_TRUE(m_opened.empty()) << "unfolding opens no file";
    EXPECT_EQ(m_selection, (ContentsSelection{1, 4})) << "Beta, the last document treated";
    EXPECT_EQ(m_contents.selectedItem(), group);
    EXPECT_EQ(m_view.madeVisible, group);
    EXPECT_EQ(m_contents.itemData(group)->unfolded, 1);

    // The item's unfolded flag decides the direction: it was 1, so this call collapses the branch
    // down to the leaves and sets it to 0. Sammlung lies above the branch and stays expanded.
    m_contents.unfold();
    EXPECT_EQ(m_view.lines(), (Lines{"Sammlung #0 *", "  Gruppe #4", "    Alpha #16", "      A1 #8",
                                     "        A1.1 #12", "    Beta #16", "      B1 #12",
                                     "  Andere #4", "    Gamma #16 +"}));
    EXPECT_EQ(m_contents.itemData(group)->unfolded, 0);
    const int inserts = m_view.inserts;
    // Expands once more, with the entries already in the tree.
    m_contents.unfold();
    EXPECT_EQ(m_view.inserts, inserts) << "loaded documents are not loaded again";
}

TEST_F(ContentsTreeTest, UnfoldOverEmptySpaceDoesNothing) {
    fill(testing::exampleCollection());
    m_contents.pointAt(m_view.find("Gruppe A"));
    // Must also forget Gruppe A, or unfold() would still work on the item pointed at before.
    m_contents.pointAt(nullptr);
    EXPECT_EQ(m_view.selected, nullptr);
    EXPECT_EQ(m_contents.selectedItem(), nullptr);
    const Lines before = m_view.lines();
    m_contents.unfold();
    EXPECT_EQ(m_view.lines(), before);
}

TEST_F(ContentsTreeTest, ClearEmptiesTheTreeAndForgetsTheSelection) {
    fill(testing::exampleCollection());
    m_contents.choose(m_view.find("Titel A"));
    ASSERT_GT(m_contents.itemDataCount(), 0u);
    m_contents.clear();
    EXPECT_TRUE(m_view.lines().empty());
    EXPECT_EQ(m_contents.itemDataCount(), 0u);
    EXPECT_EQ(m_contents.selectedItem(), nullptr);
    EXPECT_EQ(m_selection, ContentsSelection{});
}

TEST_F(ContentsTreeTest, AHeadWithoutContentsGivesAnEmptyTree) {
    DataSetBuilder builder;
    // A document without a chain entry is not reachable from the collection's chain, so not even a
    // root item is inserted.
    builder.addDocument("a.pdf", "A");
    fill(builder);
    EXPECT_TRUE(m_view.lines().empty());
    EXPECT_EQ(m_total, 0u);
    EXPECT_EQ(m_steps, 0u);
    EXPECT_EQ(m_contents.selectedItem(), nullptr);
}

TEST_F(ContentsTreeTest, TheTitleLevelDecidesADocumentsIcon) {
    DataSetBuilder builder = testing::exampleCollection();
    auto structure = std::make_unique<BuiltStructure>(builder);
    // Changes the title record, not the chain record 3 that stands for the document in the tree.
    // The image turns from #16 to #12 and the "+" goes.
    structure->setLevel(6, 1); // Titel A is not at level 0
    m_built = std::move(structure);
    m_contents.fill(m_built->shards(), {});
    EXPECT_EQ(m_view.lines(), (Lines{"Sammlung #0 *", "  Gruppe A #4", "    Titel A #12",
                                     "  Gruppe B #4", "    Titel B #16"}))
        << "a text page, and no expand button although entries follow";
}

TEST_F(ContentsTreeTest, KeywordEntriesOfTheChainCountAsStepsButAreNotShown) {
    auto structure = std::make_unique<BuiltStructure>(testing::exampleCollection());
    // Makes the record a keyword entry but leaves it linked, so the walk still passes through it:
    // four steps, one item fewer.
    structure->setKind(2, 2); // Gruppe A
    m_built = std::move(structure);
    m_total = ContentsTree::collectionLinkCount(m_built->shards());
    m_contents.fill(m_built->shards(), [this] { ++m_steps; });
    EXPECT_EQ(m_total, 4u);
    EXPECT_EQ(m_steps, 4u);
    // The level-3 document rises from level 1: it goes under Sammlung.
    EXPECT_EQ(m_view.lines(),
              (Lines{"Sammlung #0 *", "  Titel A #16 +", "  Gruppe B #4", "    Titel B #16"}));
}

TEST_F(ContentsTreeTest, DamagedChainsEndCleanly) {
    DataSetBuilder builder = testing::exampleCollection();
    const int deep = builder.addDocument("c.pdf", "Tief");
    // Goes past the nine levels that can nest, and the page equals the level.
    for (uint8_t level = 1; level <= 14; ++level) {
        builder.addContentsEntry(deep, "L" + std::to_string(level), level, level);
    }
    builder.addChainEntry("", 3, deep); // record 6
    auto structure = std::make_unique<BuiltStructure>(builder);
    // The collection chain loops back to its start; Titel A's entries loop onto themselves;
    // Titel B's document record names a title far beyond the file.
    structure->setNext(6, 1);
    structure->setNext(11, 9);
    structure->setFirst(5, 60000);
    m_built = std::move(structure);
    m_total = ContentsTree::collectionLinkCount(m_built->shards());
    m_contents.fill(m_built->shards(), [this] { ++m_steps; });
    EXPECT_EQ(m_steps, m_total);
    // A chain that loops has no end of its own, so the walk has to be bounded by the number of
    // records.
    EXPECT_LE(m_total, m_built->structure().recordCount());
    // Follows Sammlung, its second child Gruppe B and that one's first child, Titel B, whose title
    // link was damaged above. The item is still inserted, with an empty text.
    EXPECT_EQ(m_view.textOf(m_view.at({0, 1, 0})), "") << "a title that cannot be read";

    m_contents.choose(m_view.find("Titel A"));
    // Two walks have run by now, the collection chain and Titel A's entries, and neither may
    // insert more items than there are records.
    EXPECT_LE(m_view.inserts, static_cast<int>(2 * m_built->structure().recordCount()));
    m_contents.choose(m_view.find("Tief"));
    // Levels 1 to 9 nest; deeper ones stay beside level 9.
    OutlineItem level = m_view.find("Tief");
    // Steps down one child at a time, so L1 to L9 must each be the first child of the one before.
    for (int depth = 1; depth <= 9; ++depth) {
        level = m_view.firstChild(level);
        EXPECT_EQ(m_view.textOf(level), "L" + std::to_string(depth));
    }
    EXPECT_EQ(m_view.firstChild(level), nullptr);
    // Starts from L9 and goes sideways: L10 to L14 follow it as siblings in chain order.
    for (int depth = 10; depth <= 14; ++depth) {
        level = m_view.nextSibling(level);
        EXPECT_EQ(m_view.textOf(level), "L" + std::to_string(depth));
    }
}

} // namespace
} // namespace falbrix
