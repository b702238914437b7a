/*
 * Drives the contents page as a user would, with real mouse clicks on its tree, against a fake
 * viewer that records its calls. The main fixture opens the library collection before each test;
 * showPages then fills the tree, and clicks load a document's chapters and send the viewer to a
 * page. Tests compare the tree as text lines, the viewer's state and the shared contents
 * selection, which names either a heading or a document. Two further fixtures cover entries that
 * name page 0 and a page shown without any collection.
 */
#include "tests/navigation/ui/library_collection.h"
#include "tests/navigation/ui/navigation_pages.h"
#include "tests/support/qt/popup_answer.h"

#include <QApplication>

namespace falbrix::testing {
namespace {

using Lines = std::vector<std::string>;

// The windows shown while it lives, with their titles.
class ShownWindows : public QObject {
public:
    // The filter sits on the application, so it also sees windows that do not exist yet. It needs
    // a running QApplication and must be in place before the windows it should catch.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    std::vector<std::pair<QString, QString>> shown; // object name, title

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        // Child widgets receive Show events as well, and isWindow leaves them out. The title is
        // read at that moment, so one set later would be missed.
        if (event->type() == QEvent::Show && widget && widget->isWindow())
            shown.emplace_back(widget->objectName(), widget->windowTitle());
        // Returning false passes the event on; true would keep it from the widget.
        return false;
    }
};

using test::answerNextPopup;
using test::PopupSeen;

class ContentsPageTest : public NavigationPagesTest {
protected:
    void SetUp() override {
        NavigationPagesTest::SetUp();
        // Needs the base set-up first. The pages are not shown here, so that a test can prepare
        // the viewer or watch for windows beforehand.
        openCollection(libraryCollection(), libraryFiles());
    }
    void TearDown() override {
        // Makes an unexpected message box fail any test of this fixture, and looks before the base
        // class tears down.
        EXPECT_TRUE(m_messageBoxes.empty());
        NavigationPagesTest::TearDown();
    }
    OutlineTree& tree() { return *m_contents->tree(); }
    // Searches anew on each call, so tests name items by their text and hold no handles across
    // changes of the tree.
    TreeItem item(const char* text) { return find(tree(), QString::fromUtf8(text)); }
    const FakeViewer::Document* shown() { return m_viewer.documentOf(m_viewer.activeDocument()); }
    ContentsSelection selection() { return m_contentsSelection; }
};

TEST_F(ContentsPageTest, ItsWindowFillsTheTreeBehindTheProgressWindow) {
    m_viewer.openByUser(folder() + "/obst.pdf");
    // Created before showPages because the progress window comes and goes within that call.
    ShownWindows windows;
    showPages();
    EXPECT_TRUE(m_viewer.documents.empty()) << "the documents open in the viewer are closed";
    ASSERT_TRUE(m_contents->tree());
    // Just the root is unfolded. '+' marks documents whose chapters are still to be loaded;
    // Hafenchronik has no entries and therefore no mark.
    EXPECT_EQ(lines(tree()), (Lines{"Sammlung #0 *", "  Garten #4", "    Gemüsegarten #16 +",
                                    "    Obstbäume #16 +", "  Hafen #4", "    Hafenchronik #16"}));
    // The page's own choice and the item highlighted in the tree are separate: after the fill the
    // first is the root and the second is empty.
    EXPECT_EQ(m_contents->selectedItem(), tree().rootItem());
    EXPECT_EQ(tree().selectedItem(), nullptr) << "the chosen item is not selected on screen";
    // Compares the whole value, so an additional style bit fails as well as a lacking one.
    EXPECT_EQ(tree().styleBits(),
              unsigned{TreeStyle::HasLines | TreeStyle::LinesAtRoot | TreeStyle::HasButtons});
    EXPECT_EQ(m_contents->itemText(CNavCtrl::kLabel), QStringLiteral("Inhaltsverzeichnis"));
    EXPECT_EQ(m_contents->caption(), QStringLiteral("Inhalt"));
    EXPECT_EQ(lastActivatedPage(), m_contents.get());
    const std::pair<QString, QString> progress{QStringLiteral("dialog137"),
                                               QStringLiteral("Inhalt wird aufgebaut")};
    EXPECT_EQ(std::count(windows.shown.begin(), windows.shown.end(), progress), 1);
    // topLevelWidgets lists hidden windows too, so what counts is visibility, not existence.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->objectName() == "dialog137" && window->isVisible())
            << "the progress window is gone after the fill";
}

TEST_F(ContentsPageTest, ClicksLoadADocumentsChaptersAndOpenThemAtTheirPages) {
    showPages();
    // The fill leaves both headings folded, and a click can only hit an item that is on screen.
    clickExpandButton(tree(), item("Garten"));
    clickExpandButton(tree(), item("Hafen"));
    clickItem(tree(), item("Gemüsegarten"));
    // The click has replaced the '+' of Gemüsegarten with its chapters but has not unfolded it,
    // hence no '*'.
    EXPECT_EQ(lines(tree()),
              (Lines{"Sammlung #0 *", "  Garten #4 *", "    Gemüsegarten #16", "      Beete #8",
                     "        Tomaten #12", "      Kräuter #12", "    Obstbäume #16 +",
                     "  Hafen #4 *", "    Hafenchronik #16"}));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->path, folder() + "/gemuese.pdf");
    // The viewer counts pages from 0 and the entries count from 1, so page 1 is 0 here and page 5
    // is 4.
    EXPECT_EQ(shown()->currentPage, 0);
    EXPECT_EQ(selection(), (ContentsSelection{1, kGemuese}));
    EXPECT_EQ(tree().selectedItem(), item("Gemüsegarten"));

    clickExpandButton(tree(), item("Gemüsegarten"));
    clickExpandButton(tree(), item("Beete"));
    clickItem(tree(), item("Tomaten"));
    EXPECT_EQ(shown()->currentPage, 4) << "page 5 of the file";
    EXPECT_EQ(m_viewer.callCount("OpenDocument"), 1) << "the same document stays open";
    clickItem(tree(), item("Kräuter"));
    EXPECT_EQ(shown()->currentPage, 8);

    // Taken after the first load, when the rows are Beete and Kräuter. The same number after
    // another click shows that chapters are not inserted twice.
    const int inserted =
        tree().treeModel().rowCount(tree().treeModel().indexOf(item("Gemüsegarten")));
    clickItem(tree(), item("Gemüsegarten"));
    EXPECT_EQ(shown()->currentPage, 0) << "a loaded document opens at page 1 again";
    EXPECT_EQ(tree().treeModel().rowCount(tree().treeModel().indexOf(item("Gemüsegarten"))),
              inserted);

    // Counts calls instead of comparing pages, as a jump to the page already shown would leave no
    // other trace.
    const int opened = m_viewer.callCount("GoToPage");
    clickItem(tree(), item("Hafen"));
    EXPECT_EQ(m_viewer.callCount("GoToPage"), opened) << "a heading opens nothing";
    // The first value is 0 for a heading and 1 for a document; the choice moves although the
    // viewer does not.
    EXPECT_EQ(selection(), (ContentsSelection{0, kHafen}));

    clickItem(tree(), item("Hafenchronik"));
    EXPECT_EQ(shown()->path, folder() + "/hafen.pdf");
    EXPECT_EQ(selection(), (ContentsSelection{1, kChronik}));
    EXPECT_EQ(tree().childItem(item("Hafenchronik")), nullptr) << "it has no entries";
    EXPECT_EQ(m_contents->selectedItem(), item("Hafenchronik"));
}

TEST_F(ContentsPageTest, TheContextMenuUnfoldsABranchAndFoldsItAgain) {
    showPages();
    PopupSeen seen;
    // Has to be armed before the click, because the menu opens while the click is being handled.
    // With true the menu entry is also picked.
    answerNextPopup(seen, true);
    clickItem(tree(), item("Garten"), Qt::RightButton);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.text, QStringLiteral("Zweig auf- oder zuklappen"));
    EXPECT_TRUE(seen.enabled);
    EXPECT_EQ(m_contents->selectedItem(), item("Garten"));
    EXPECT_EQ(tree().selectedItem(), item("Garten"));
    // Every item of the branch is expanded, the leaves too.
    EXPECT_EQ(lines(tree()),
              (Lines{"Sammlung #0 *", "  Garten #4 *", "    Gemüsegarten #16 *", "      Beete #8 *",
                     "        Tomaten #12 *", "      Kräuter #12 *", "    Obstbäume #16 *",
                     "      Äpfel #12 *", "  Hafen #4", "    Hafenchronik #16"}));
    EXPECT_TRUE(m_viewer.documents.empty()) << "unfolding opens no document";
    // The choice ends on the last document of the branch, not on Garten, where the menu was
    // opened.
    EXPECT_EQ(selection(), (ContentsSelection{1, kObst}));

    PopupSeen again;
    answerNextPopup(again, true);
    clickItem(tree(), item("Garten"), Qt::RightButton);
    ASSERT_TRUE(again.opened);
    // Folding removes every '*' in the branch but keeps the loaded chapters, so '+' does not
    // return.
    EXPECT_EQ(lines(tree()),
              (Lines{"Sammlung #0 *", "  Garten #4", "    Gemüsegarten #16", "      Beete #8",
                     "        Tomaten #12", "      Kräuter #12", "    Obstbäume #16",
                     "      Äpfel #12", "  Hafen #4", "    Hafenchronik #16"}));
}

TEST_F(ContentsPageTest, ARightClickOverEmptySpaceGreysTheMenuItemAndClearsTheSelection) {
    showPages();
    // Something must be selected first, or the empty selection checked below would prove nothing.
    clickItem(tree(), item("Hafen"));
    ASSERT_EQ(tree().selectedItem(), item("Hafen"));
    PopupSeen seen;
    answerNextPopup(seen, false);
    // Sent to the viewport, the widget of a scrolling view that receives the mouse events over its
    // items.
    QTest::mouseClick(tree().viewport(), Qt::RightButton, {}, emptySpace(tree()));
    ASSERT_TRUE(seen.opened);
    EXPECT_FALSE(seen.enabled);
    EXPECT_EQ(tree().selectedItem(), nullptr);
    EXPECT_EQ(m_contents->selectedItem(), nullptr);

    // Unlike the right click, the left one is also checked against the lines, so a fold or a load
    // would show.
    const Lines before = lines(tree());
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, emptySpace(tree()));
    EXPECT_EQ(lines(tree()), before);
    EXPECT_EQ(m_contents->selectedItem(), nullptr) << "a click over empty space chooses nothing";
}

TEST_F(ContentsPageTest, ClearContentsEmptiesTheTreeAndTheSelection) {
    showPages();
    clickExpandButton(tree(), item("Garten"));
    clickItem(tree(), item("Obstbäume"));
    ASSERT_EQ(selection(), (ContentsSelection{1, kObst}));
    m_contents->clearContents();
    EXPECT_EQ(tree().rootItem(), nullptr);
    EXPECT_EQ(m_contents->selectedItem(), nullptr);
    EXPECT_EQ(selection(), ContentsSelection{});
    // The data kept for the items has to go together with the items themselves.
    EXPECT_EQ(m_contents->contents().itemDataCount(), 0u);
}

TEST_F(ContentsPageTest, TheTreeGrowsWithThePage) {
    showPages();
    const QPoint place = tree().pos();
    m_contents->widget()->resize(520, 410);
    // The page keeps 520 - 500 = 20 across and 410 - 370 = 40 down for the rest of its layout.
    // With the corner fixed, the tree grows to the right and downwards.
    EXPECT_EQ(tree().size(), QSize(500, 370));
    EXPECT_EQ(tree().pos(), place);
}

// Derives from the base directly, since ContentsPageTest would already open the library collection
// and this test brings its own.
class ContentsPageWithEntriesOfPageZero : public NavigationPagesTest {};

// A contents entry that names page 0 (a data set made by hand or damaged) opens its document
// at the first page, never before it.
TEST_F(ContentsPageWithEntriesOfPageZero, OpenTheirDocumentAtTheFirstPage) {
    DataSetBuilder builder;
    // Texts in the data set use one byte per letter: 0xFC is the "ü" that the lookups below expect
    // in the tree.
    const int document = builder.addDocument("gemuese.pdf", "Gem\xFCsegarten");
    builder.addContentsEntry(document, "Vorwort", 1, 0);
    builder.addContentsEntry(document, "Beete", 1, 3);
    builder.addWord(document, 0, "Garten");
    builder.addChainEntry("Sammlung", 1);
    builder.addChainEntry("", 2, document);
    openCollection(builder, {"gemuese.pdf"});
    showPages();
    OutlineTree& tree = *m_contents->tree();
    clickItem(tree, find(tree, QStringLiteral("Gemüsegarten")));
    clickExpandButton(tree, find(tree, QStringLiteral("Gemüsegarten")));
    // Beete goes first so that Vorwort has to move the viewer back. Page 3 becomes index 2, while
    // page 0 must stay at index 0 instead of becoming -1.
    clickItem(tree, find(tree, QStringLiteral("Beete")));
    clickItem(tree, find(tree, QStringLiteral("Vorwort")));
    const std::vector<std::string> shown = m_viewer.callsNamed("GoToPage");
    // Opening the document may have caused earlier calls, so just the last two are compared with
    // the two chapter clicks.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "GoToPage 2") << "Beete, page 3";
    EXPECT_EQ(shown.back(), "GoToPage 0") << "Vorwort, the first page";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "GoToPage -1"), 0);
}

class ContentsPageWithoutStructure : public NavigationPagesTest {};

TEST_F(ContentsPageWithoutStructure, SaysSoInAMessageBoxAndStaysEmpty) {
    // No collection has been opened, so there is no structure to fill from. This fixture does not
    // demand an empty list of message boxes at the end, as one is expected here.
    showPages();
    const std::vector<MessageBoxRequest>& requests = m_messageBoxes;
    // An ASSERT, because the lines below read requests[0], which must exist.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, QStringLiteral("Kein Inhaltsverzeichnis."));
    EXPECT_EQ(requests[0].caption, QStringLiteral("Inhalt"));
    EXPECT_EQ(requests[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(m_contents->tree()->rootItem(), nullptr);
    EXPECT_EQ(m_contents->selectedItem(), nullptr);
}

} // namespace
} // namespace falbrix::testing
