/*
 * Plays a user who picks an item on the contents page, turns to the register page and clicks
 * through the keywords there. The fixture opens the library collection and shows both pages in one
 * sheet; the two pages share a single selection, so the order of choosing first and turning
 * afterwards decides what the register holds. Results are read from the tree as text lines and
 * from the fake viewer as the open file and its page. A second fixture opens a collection without
 * keywords and checks the note shown in place of a register.
 */
#include "tests/navigation/ui/library_collection.h"
#include "tests/navigation/ui/navigation_pages.h"
#include "tests/support/qt/screenshot.h"

#include <QLabel>

namespace falbrix::testing {
namespace {

using Lines = std::vector<std::string>;

class RegisterPageTest : public NavigationPagesTest {
protected:
    void SetUp() override {
        NavigationPagesTest::SetUp();
        openCollection(libraryCollection(), libraryFiles());
        // A failed ASSERT in openCollection() leaves only that function, so the failure is asked
        // for here before pages are shown on a collection that did not open.
        if (!HasFatalFailure()) {
            showPages();
        }
    }
    OutlineTree& contentsTree() { return *m_contents->tree(); }
    OutlineTree& registerTree() { return *m_keywords->tree(); }
    // The text must match exactly, and register lines begin with a blank of their own. lines()
    // therefore shows Tomate, one level down, with three blanks: two for the level and one from
    // the text.
    TreeItem keyword(const char* text) { return find(registerTree(), QString::fromUtf8(text)); }
    // Chooses an item on the contents page, then turns to the register page.
    void chooseThenTurn(const char* text) {
        clickTab(0);
        const TreeItem item = find(contentsTree(), QString::fromUtf8(text));
        ASSERT_TRUE(item);
        for (TreeItem above = contentsTree().parentItem(item); above;
             above = contentsTree().parentItem(above)) {
            // A click on the button of an open item would fold it and hide the row to be clicked.
            if (!contentsTree().isItemExpanded(above)) {
                clickExpandButton(contentsTree(), above);
            }
        }
        clickItem(contentsTree(), item);
        clickTab(1);
        ASSERT_EQ(m_sheet->activePage(), m_keywords.get());
    }
    const FakeViewer::Document* shown() { return m_viewer.documentOf(m_viewer.activeDocument()); }
};

TEST_F(RegisterPageTest, IsEmptyUntilSomethingIsChosenOnTheContentsPage) {
    clickTab(1);
    ASSERT_TRUE(m_keywords->tree());
    EXPECT_EQ(registerTree().rootItem(), nullptr);
    EXPECT_EQ(m_keywords->itemText(CRegCtrl::kLabel), QStringLiteral("Stichwortverzeichnis"));
    EXPECT_EQ(m_keywords->caption(), QStringLiteral("Stichworte"));
    EXPECT_EQ(lastActivatedPage(), m_keywords.get());
}

TEST_F(RegisterPageTest, ADocumentsHeadingsOpenTheirLinesAndTheLinesTheirPages) {
    chooseThenTurn("Gemüsegarten");
    EXPECT_EQ(lines(registerTree()), (Lines{"B #8", "T #8"}));

    clickItem(registerTree(), keyword("T"));
    // The click itself adds the lines below T. Ernte is an entry below Tomate and appears with
    // that word in front; its page 6 is 5 for the viewer, which counts from zero.
    EXPECT_EQ(lines(registerTree()),
              (Lines{"B #8", "T #8 *", "   Tomate [5] #12", "     Tomate Ernte [6] #12"}));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->path, folder() + "/gemuese.pdf");
    EXPECT_EQ(shown()->currentPage, 4) << "the heading's own page";

    clickExpandButton(registerTree(), keyword(" Tomate [5]"));
    clickItem(registerTree(), keyword(" Tomate Ernte [6]"));
    EXPECT_EQ(shown()->currentPage, 5);
    EXPECT_EQ(m_keywords->keywords().clickedItem(), keyword(" Tomate Ernte [6]"));

    // A second click on the heading adds nothing, and turning the pages keeps the register.
    clickItem(registerTree(), keyword("T"));
    clickTab(0);
    clickTab(1);
    EXPECT_EQ(lines(registerTree()),
              (Lines{"B #8", "T #8 *", "   Tomate [5] #12 *", "     Tomate Ernte [6] #12"}));
}

TEST_F(RegisterPageTest, AChosenGroupMergesTheRegistersOfItsDocuments) {
    chooseThenTurn("Garten");
    // Both documents have a heading B, which appears once; A comes from obst.pdf alone and T from
    // gemuese.pdf alone.
    EXPECT_EQ(lines(registerTree()), (Lines{"A #8", "B #8", "T #8"}));
    clickItem(registerTree(), keyword("B"));
    EXPECT_EQ(lines(registerTree()),
              (Lines{"A #8", "B #8 *", "   Beet [2] #12", "   Birne [7] #12", "T #8"}));
    clickItem(registerTree(), keyword(" Birne [7]"));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->path, folder() + "/obst.pdf");
    EXPECT_EQ(shown()->currentPage, 6);

    chooseThenTurn("Hafen");
    EXPECT_EQ(registerTree().rootItem(), nullptr) << "nothing below it has keywords";
}

TEST_F(RegisterPageTest, TheNavigatorsCloseEmptiesItAndForgetsTheChoice) {
    chooseThenTurn("Obstbäume");
    // The tree must be filled first, or finding it empty below would prove nothing.
    ASSERT_EQ(lines(registerTree()), (Lines{"A #8", "B #8"}));
    m_keywords->onNavigatorClose();
    m_contents->clearContents();
    EXPECT_EQ(registerTree().rootItem(), nullptr);
    EXPECT_EQ(m_keywords->keywords().builtSelection(), ContentsSelection{});
    EXPECT_EQ(m_keywords->keywords().nodeCount(), 0u);
    // Turning to the page builds the register from the chosen item, so a choice still kept would
    // fill the tree again here.
    clickTab(0);
    clickTab(1);
    EXPECT_EQ(registerTree().rootItem(), nullptr);
}

TEST_F(RegisterPageTest, TheTreeGrowsWithThePage) {
    clickTab(1);
    m_keywords->widget()->resize(600, 300);
    EXPECT_EQ(registerTree().size(), QSize(580, 260));
}

// The note of a collection without a register, if the page shows one.
const QLabel* noRegisterNote(const CRegCtrl& page) {
    // Null stands both for a page without a tree and for a tree without a note.
    return page.tree() ? page.tree()->viewport()->findChild<QLabel*>() : nullptr;
}

TEST_F(RegisterPageTest, ACollectionWithKeywordsShowsNoNoteOfMissingOnes) {
    clickTab(1);
    EXPECT_EQ(noRegisterNote(*m_keywords), nullptr);
}

// A collection indexed without keyword files or --keywords has no register: the page says so
// and how to make one, instead of staying blank whatever is chosen.
class RegisterPageWithoutKeywordsTest : public NavigationPagesTest {
protected:
    void SetUp() override {
        NavigationPagesTest::SetUp();
        // Set after the base SetUp(), which loads the plug-in, and before the pages are made.
        plugin().language.setText(CRegCtrl::kNoRegisterText, "Kein Register: --keywords");
        DataSetBuilder builder;
        const int document = builder.addDocument("plain.pdf", "Ohne Stichworte", 3);
        // The document gets a contents entry and a word but no keyword entry, which is what leaves
        // the register missing.
        builder.addContentsEntry(document, "Kapitel", 1, 2);
        builder.addWord(document, 0, "wort");
        builder.addFlatChain("Sammlung");
        openCollection(builder, {"plain.pdf"});
        if (!HasFatalFailure()) {
            showPages();
        }
    }
};

TEST_F(RegisterPageWithoutKeywordsTest, SaysThatTheCollectionHasNoRegisterAndHowToMakeOne) {
    clickTab(1);
    const QLabel* note = noRegisterNote(*m_keywords);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("Kein Register: --keywords"));
    EXPECT_TRUE(note->wordWrap());
    EXPECT_EQ(m_keywords->tree()->rootItem(), nullptr);
    test::saveScreenshot(m_sheet->widget(), QStringLiteral("register_page_without_keywords"));

    // Choosing on the contents page changes nothing of it.
    clickTab(0);
    clickItem(*m_contents->tree(), find(*m_contents->tree(), QStringLiteral("Ohne Stichworte")));
    clickTab(1);
    // The same label object is asked again, so it must have outlived the choice and both page
    // turns.
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(m_keywords->tree()->rootItem(), nullptr);
}

} // namespace
} // namespace falbrix::testing
