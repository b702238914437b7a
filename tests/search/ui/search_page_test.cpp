/*
 * Plays a user's session on the search page: types queries, clicks buttons and rows, presses keys,
 * and checks the rows, the viewer, the status line and the message boxes. The fixture supplies the
 * page in its sheet, a collection of three documents, and lists that record the boxes shown and
 * the requests to show or hide the stepping bar. A search fills the list and opens row 0 if it is
 * a document row; the tests on rows go on from there. They count the viewer's GoToPage calls,
 * because the page shown cannot tell one opening from two.
 */
#include "tests/search/ui/search_page_fixture.h"

#include "common/text_qt/qt_codepage.h"
#include "plugin/search/query_error_text.h"
#include "plugin/search/query_parser.h"
#include "plugin/search/ui/index_word_dialog.h"

#include <QHeaderView>

#include <gtest/gtest.h>

namespace falbrix::testing {
namespace {

using Rows = std::vector<std::string>;

// Later tests address rows by their index here: 0 and 4 are document rows and open page 1, the
// others open their hit's page. Garten's second section starts on page 3, so the hits on pages 3
// and 5 both carry its title.
const Rows kHausRows = {"D Handbuch Garten",    "H 2:1 Einleitung", "H 2:3 Beete und Wege",
                        "H 2:5 Beete und Wege", "D Hausbau",        "H 3:2 Fundament"};

TEST_F(SearchPageTest, InitialisesItsTextsAndAnEmptyList) {
    EXPECT_EQ(m_sheet.tabBar()->tabText(0), "Volltextsuche");
    EXPECT_EQ(button(CSearchCtrlPage::kClearQuery)->text(), "Neue Suche");
    EXPECT_EQ(button(CSearchCtrlPage::kExpand)->text(), "Wortliste");
    EXPECT_EQ(button(CSearchCtrlPage::kSearch)->text(), "Suchen");
    EXPECT_EQ(button(CSearchCtrlPage::kIndexWords)->text(), "Index");
    EXPECT_EQ(list()->reportModel().headerData(0, Qt::Horizontal, Qt::DisplayRole), "Fundstellen");
    // The column starts as wide as its heading: "Fundstellen" reads whole on the empty list.
    EXPECT_GT(list()->columnWidth(0),
              list()->header()->fontMetrics().horizontalAdvance(QStringLiteral("Fundstellen")));
    EXPECT_EQ(list()->columnWidth(0), list()->headingWidth(0));
    // The page keeps its own record of the width, which has to agree with the list's before any
    // row is drawn.
    EXPECT_EQ(m_page->columnWidths()[0], list()->columnWidth(0));
    EXPECT_EQ(list()->itemCount(), 0);
    EXPECT_EQ(m_page->defaultButton(), CSearchCtrlPage::kSearch);
    EXPECT_EQ(lastActivatedPage(), m_page.get());
    EXPECT_FALSE(m_page->resultOpened());
    EXPECT_EQ(m_stepBar, std::vector<bool>{}) << "no rows yet: the bar stays hidden";
}

TEST_F(SearchPageTest, EnterSearchesAndOpensTheFirstRow) {
    search("Haus");
    EXPECT_EQ(rows(), kHausRows);
    EXPECT_EQ(shown(), "garten.pdf 1") << "row 0, a document row, opens its document at page 1";
    // The query was typed as "Haus"; the words to mark are kept in lower case, each followed by a
    // blank.
    EXPECT_EQ(plugin().marking.markWords(), "haus ");
    EXPECT_EQ(m_page->hitWords(), "haus ");
    EXPECT_TRUE(m_page->resultOpened());
    EXPECT_EQ(list()->itemState(0), RowState::Focused | RowState::Selected);
    EXPECT_TRUE(list()->hasFocus());
    EXPECT_EQ(m_page->lastOpenedRow(), 0);
    EXPECT_EQ(m_stepBar, std::vector<bool>{true});
    // The four pages are 1, 3 and 5 of Garten and 2 of Hausbau; document rows are not counted as
    // pages.
    EXPECT_EQ(status(), "Gefunden: 2 Dokumente, 4 Seiten");
    // The column is fitted to the rows as they are drawn, so the drawing has to come before the
    // widths are checked.
    list()->grab(); // as the screen draws it
    // The longest text on the screen, "Handbuch Garten": 15 characters, and the image's room.
    EXPECT_EQ(m_page->columnWidths()[0], 8 * 15 + ResultListWriter::kImageRoom);
    EXPECT_EQ(list()->columnWidth(0), 8 * 15 + ResultListWriter::kImageRoom);
}

// A document that the user opened, outside the collection, stands for whatever is open before a
// search. Only the one opened by row 0 may be left afterwards.
TEST_F(SearchPageTest, TheSearchButtonSearchesTooAndClosesEveryDocumentFirst) {
    m_viewer.openByUser(addPdf("fremd.pdf"));
    QTest::mouseClick(queryBox()->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(queryBox()->lineEdit(), "dach");
    click(CSearchCtrlPage::kSearch);
    EXPECT_EQ(rows(), (Rows{"D Handbuch Garten", "H 2:3 Beete und Wege", "D Hausbau",
                            "H 3:1 Fundament", "H 3:2 Fundament"}));
    ASSERT_EQ(m_viewer.documents.size(), 1u) << "the user's document was closed";
    EXPECT_EQ(shown(), "garten.pdf 1");
}

TEST_F(SearchPageTest, TheHistoryKeepsEachQueryOnce) {
    search("haus");
    search("dach");
    search("haus");
    // The third search adds no entry but moves "haus" back to the front, ahead of "dach".
    ASSERT_EQ(queryBox()->count(), 2);
    EXPECT_EQ(queryBox()->itemText(0), "haus");
    EXPECT_EQ(queryBox()->itemText(1), "dach");
    search("Haus"); // byte-wise: another entry
    EXPECT_EQ(queryBox()->count(), 3);
}

TEST_F(SearchPageTest, TheExpandOptionListsTheMatchingWordsFirstAndOpensNothing) {
    // The option is a toggle: this click turns the word rows on and the one further down turns
    // them off again.
    click(CSearchCtrlPage::kExpand);
    search("haus*");
    // The number in a word row counts occurrences in the whole collection: "haus" stands three
    // times in Garten and once in Hausbau, "hausboot" once in Boote.
    const Rows expected = {"W 0004 haus",      "W 0001 hausboot",      "D Handbuch Garten",
                           "H 2:1 Einleitung", "H 2:3 Beete und Wege", "H 2:5 Beete und Wege",
                           "D Hausbau",        "H 3:2 Fundament",      "D Boote",
                           "H 4:1 Boote"};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(shown(), "") << "row 0 is a word row";
    EXPECT_FALSE(m_page->resultOpened());
    // The bar depends on the search having run, not on a row having been opened.
    EXPECT_EQ(m_stepBar, std::vector<bool>{true});

    click(CSearchCtrlPage::kExpand);
    search("haus*");
    EXPECT_EQ(rows().front(), "D Handbuch Garten");
}

// A rejected query must leave no trace in the next one. The second search shows this: it brings no
// further message, and its marked words hold nothing of the failed query.
TEST_F(SearchPageTest, ARejectedQueryShowsItsCodeWithWhatItMeans) {
    search("(haus or hof");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Error -3: die Klammern passen nicht zusammen");
    EXPECT_EQ(m_messages[0].caption, "Info");
    EXPECT_EQ(m_messages[0].buttons, MessageButtons::Ok);
    EXPECT_FALSE(m_cursorAtMessage) << "the box comes with the normal cursor";
    EXPECT_EQ(list()->itemCount(), 0);
    EXPECT_EQ(queryBox()->findStringExact("(haus or hof"), 0) << "the query stays in the history";
    // Unlike a search that finds nothing, a rejected one does not show the bar.
    EXPECT_EQ(m_stepBar, std::vector<bool>{});

    search("haus und dach");
    EXPECT_EQ(m_messages.size(), 1u);
    // Both words have to stand on the same page: page 3 of Garten and page 2 of Hausbau. Garten's
    // pages 1 and 5 have only "haus", and page 1 of Hausbau only "dach".
    EXPECT_EQ(rows(),
              (Rows{"D Handbuch Garten", "H 2:3 Beete und Wege", "D Hausbau", "H 3:2 Fundament"}));
    EXPECT_EQ(plugin().marking.markWords(), "haus dach ") << "the term list starts empty";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SearchPageTest, EveryRejectionHasItsMeaning) {
    struct Case {
        const char* query;
        const char* message;
    };
    // Each query breaks one rule: no words at all, a "+" word together with brackets, three links
    // between two words, and nine words where eight are allowed.
    const Case cases[] = {
        {"", "Error -2: nichts zu suchen"},
        {"+haus and (hof)", "Error -4: Klammern gehen nicht zusammen mit Wörtern mit \"+\" oder "
                            "\"-\""},
        {"haus or or or hof", "Error -5: mehr Verknüpfungen als Wörter"},
        {"a1 a2 a3 a4 a5 a6 a7 a8 a9", "Error -1: mehr als acht Wörter"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of one below proves that this query alone
        // brought its message.
        m_messages.clear();
        search(QString::fromUtf8(c.query));
        ASSERT_EQ(m_messages.size(), 1u) << c.query;
        EXPECT_EQ(m_messages[0].text, QString::fromUtf8(c.message));
    }
}

// A language file without the meanings gives the code alone, never another language's words.
TEST_F(SearchPageTest, ARejectedQueryWithoutItsMeaningInTheLanguageShowsTheCodeAlone) {
    plugin().language.setText(queryErrorTextNumber(kBracketMismatch), "");
    search("(haus or hof");
    ASSERT_EQ(m_messages.size(), 1u);
    // The colon goes together with the meaning, so the code stands by itself.
    EXPECT_EQ(m_messages[0].text, "Error -3");
    EXPECT_EQ(m_messages[0].caption, "Info");
}

// An accepted query shows the bar even with an empty list; compare the rejected query, which
// leaves it hidden.
TEST_F(SearchPageTest, ASearchWithoutResultsShowsTheBarAndOpensNothing) {
    search("zebra");
    EXPECT_EQ(list()->itemCount(), 0);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(status(), "Keine Treffer");
    EXPECT_EQ(m_stepBar, std::vector<bool>{true});
}

TEST_F(SearchPageTest, AClickOpensItsRowAndLatchesUntilTheListLosesTheFocus) {
    search("haus");
    clickRow(2);
    EXPECT_EQ(shown(), "garten.pdf 3");
    EXPECT_EQ(m_page->lastOpenedRow(), 2);
    // Counts are compared from here on, since opening the same page again would leave shown()
    // unchanged.
    const int opened = pagesShown();

    clickRow(2); // the same row: no selection change, and the latch holds the click back
    EXPECT_EQ(pagesShown(), opened);

    clickRow(5); // a selection change still opens its row
    EXPECT_EQ(shown(), "hausbau.pdf 2");
    EXPECT_EQ(m_page->lastOpenedRow(), 5);
    const int movedTo = pagesShown();
    clickRow(5);
    EXPECT_EQ(pagesShown(), movedTo);

    // The click moves the focus to the query box. That opens the latch, while row 5 stays
    // selected, so the next click on it is no selection change and can open the row only through
    // the latch.
    QTest::mouseClick(queryBox()->lineEdit(), Qt::LeftButton); // the list loses the focus
    clickRow(5);
    EXPECT_EQ(pagesShown(), movedTo + 1) << "the latch is open again";
}

// A new search opens the latch, also when the list keeps the focus all along (Enter in the
// list presses the default button, the search).
TEST_F(SearchPageTest, ANewSearchOpensTheClickLatch) {
    search("haus");
    // This click closes the latch, which the search below has to open again.
    clickRow(2);
    ASSERT_EQ(shown(), "garten.pdf 3");
    int losses = 0;
    const QObject counting; // the count ends with the test, before the list goes
    QObject::connect(list(), &ReportList::focusLost, &counting, [&losses] { ++losses; });
    // The default button is the search, so Return runs the same query again from inside the list.
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_EQ(shown(), "garten.pdf 1") << "searched again: row 0 is open";
    ASSERT_EQ(m_page->lastOpenedRow(), 0);
    // Without this check a focus loss could have opened the latch, and the test would prove
    // nothing about the search.
    ASSERT_EQ(losses, 0) << "the list kept the focus";
    const int opened = pagesShown();
    // Two clicks on one row open it twice in all. With the latch still closed only the selection
    // change would count, and the total would be opened + 1.
    clickRow(1);
    clickRow(1);
    EXPECT_EQ(pagesShown(), opened + 2) << "the selection change, then the click the latch lets by";
}

TEST_F(SearchPageTest, KeyboardMovesOpenTheNewlySelectedRow) {
    search("haus");
    struct Step {
        Qt::Key key;
        const char* shown;
        int row;
    };
    // The first step goes from the document row to a hit on the same page, so the viewer shows
    // "garten.pdf 1" before and after. There only the count of GoToPage calls shows that the row
    // was opened.
    const Step steps[] = {
        {Qt::Key_Down, "garten.pdf 1", 1}, // a hit row on page 1
        {Qt::Key_Down, "garten.pdf 3", 2}, {Qt::Key_End, "hausbau.pdf 2", 5},
        {Qt::Key_Up, "hausbau.pdf 1", 4}, // the document row opens page 1
        {Qt::Key_Home, "garten.pdf 1", 0},
    };
    std::vector<ItemChange> changes;
    QObject::connect(list(), &ReportList::itemChanged,
                     [&](const ItemChange& change) { changes.push_back(change); });
    for (const Step& step : steps) {
        // The changes and the count are taken anew for each key, so every step is judged by
        // itself.
        changes.clear();
        const int before = pagesShown();
        QTest::keyClick(list(), step.key);
        EXPECT_EQ(shown(), step.shown) << step.row;
        EXPECT_EQ(m_page->lastOpenedRow(), step.row);
        EXPECT_EQ(pagesShown(), before + 1) << "opened once, by the change that selects it";
        // A plain move reports three changes, and the last one belongs to the row newly reached.
        // Checking the size first also keeps changes[2] within the vector.
        ASSERT_EQ(changes.size(), 3u) << "the list's own sequence for a move";
        EXPECT_EQ(changes[2].row, step.row);
    }
}

// Shift with an arrow reports fewer changes than a plain move; whatever moves the selection,
// the row opened is the current, selected one, and every later move stays in step.
TEST_F(SearchPageTest, ShiftAndArrowsOpenTheSelectedRowAndStayInStep) {
    search("haus");
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
        const char* shown;
    };
    // Shifted and plain moves alternate in both directions, so a step that left the record of the
    // opened row behind would show up in the next one.
    const Step steps[] = {
        {Qt::Key_Down, Qt::ShiftModifier, 1, "garten.pdf 1"},
        {Qt::Key_Down, Qt::NoModifier, 2, "garten.pdf 3"},
        {Qt::Key_Down, Qt::NoModifier, 3, "garten.pdf 5"},
        {Qt::Key_Down, Qt::NoModifier, 4, "hausbau.pdf 1"},
        {Qt::Key_Up, Qt::ShiftModifier, 3, "garten.pdf 5"},
        {Qt::Key_Up, Qt::NoModifier, 2, "garten.pdf 3"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        const int before = pagesShown();
        QTest::keyClick(list(), step.key, step.modifiers);
        const unsigned current = RowState::Focused | RowState::Selected;
        // Masked, because only these two flags matter here; both have to be set on the row that
        // was opened.
        EXPECT_EQ(list()->itemState(step.row) & current, current);
        EXPECT_EQ(m_page->lastOpenedRow(), step.row);
        EXPECT_EQ(shown(), step.shown);
        EXPECT_EQ(pagesShown(), before + 1) << "opened once";
    }
}

// Selecting the row that is open already opens nothing more.
TEST_F(SearchPageTest, SelectingTheOpenedRowAgainOpensNothing) {
    search("haus");
    QTest::keyClick(list(), Qt::Key_Down); // opens row 1
    const int opened = pagesShown();
    // Ctrl and Space toggle the selection of the focused row without moving the focus: the first
    // press lets row 1 go, the second selects it again.
    QTest::keyClick(list(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(list()->itemState(1) & RowState::Selected, 0u) << "row 1 let go";
    QTest::keyClick(list(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(list()->itemState(1), RowState::Focused | RowState::Selected);
    // Reselecting is a selection change, but row 1 is still on record as the last one opened, and
    // that holds a second opening back.
    EXPECT_EQ(m_page->lastOpenedRow(), 1);
    EXPECT_EQ(pagesShown(), opened);
}

TEST_F(SearchPageTest, TheClearButtonEmptiesTheQueryBoxAndFocusesIt) {
    search("haus");
    click(CSearchCtrlPage::kClearQuery);
    EXPECT_EQ(queryBox()->text(), "");
    // The focus may be reported by the combo box or by the line edit inside it, so either will do.
    EXPECT_TRUE(queryBox()->hasFocus() || queryBox()->lineEdit()->hasFocus());
    EXPECT_EQ(list()->itemCount(), 6) << "the rows stay until the next search";
}

TEST_F(SearchPageTest, TheHelpButtonExplainsTheQueryLanguage) {
    click(CSearchCtrlPage::kHelp);
    ASSERT_EQ(m_messages.size(), 1u);
    const LanguageTable& texts = plugin().language;
    EXPECT_EQ(m_messages[0].caption, "Hilfe zur Suche");
    // The expected text is put together from the same language table, so this checks the order,
    // the tabs and the line breaks rather than the wording. The table's texts are cp1252 bytes and
    // are converted once joined.
    const QString expected =
        cp1252ToQString(texts.text(66) + "\n\n+\t" + texts.text(67) + "\n-\t" + texts.text(68) +
                        "\n \t" + texts.text(69) + "\n\n\n" + texts.text(70) + "\n\n*\t" +
                        texts.text(71) + "\n?\t" + texts.text(72) + "\n!\t" + texts.text(73));
    EXPECT_EQ(m_messages[0].text, expected);
    // One literal line guards against a table whose texts are all missing, which the comparison
    // above would let through.
    EXPECT_TRUE(m_messages[0].text.contains(QStringLiteral("!\tgenau ein Zeichen")));
}

TEST_F(SearchPageTest, TheHelpTextIsCutToItsRoom) {
    // Text 66 opens the help, so 2000 characters there fill the room of 1023 alone and everything
    // after them falls away.
    plugin().language.setText(66, std::string(2000, 'x'));
    click(CSearchCtrlPage::kHelp);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QString(1023, QLatin1Char('x')));
}

TEST_F(SearchPageTest, AWordChosenInTheIndexBrowserIsAppendedToTheQuery) {
    struct Case {
        const char* before;
        const char* after;
    };
    // The chosen word is set off by a blank only if something stands before it: "dach" becomes
    // "dach haus", and an empty box gets "haus" without a leading blank.
    for (const Case c : {Case{"dach", "dach haus"}, Case{"", "haus"}}) {
        queryBox()->setText(QString::fromLatin1(c.before));
        // Queued before the click, because the click does not return while the modal browser is
        // open. The timer fires inside the browser's own event loop.
        QTimer::singleShot(0, [this] {
            QWidget* browser = QApplication::activeModalWidget();
            ASSERT_NE(browser, nullptr);
            ASSERT_EQ(browser->objectName(), "dialog131");
            auto* words = browser->findChild<ReportList*>("1056");
            ASSERT_NE(words, nullptr);
            int row = 0;
            // The collection has only three words, "dach", "haus" and "hausboot", so all of them
            // are on the browser's first page and no scrolling is needed to find one.
            while (row < words->itemCount() && words->itemText(row, 0) != "haus")
                ++row;
            ASSERT_LT(row, words->itemCount());
            const QRect place = words->visualRect(words->reportModel().index(row, 0));
            QTest::mouseDClick(words->viewport(), Qt::LeftButton, {}, place.center());
        });
        click(CSearchCtrlPage::kIndexWords);
        EXPECT_EQ(queryBox()->text(), QString::fromLatin1(c.after));
        // The browser registers itself as the last activated page while it is up, so the search
        // page has to take that place back.
        EXPECT_EQ(lastActivatedPage(), m_page.get());
        EXPECT_EQ(m_sheet.widget()->focusWidget(), button(CSearchCtrlPage::kSearch))
            << "the focus moved on twice from the index button";
    }
}

TEST_F(SearchPageTest, CancellingTheIndexBrowserLeavesTheQuery) {
    queryBox()->setText("dach");
    // As above, the key has to be queued before the click that opens the modal browser.
    QTimer::singleShot(0, [] {
        QWidget* browser = QApplication::activeModalWidget();
        ASSERT_NE(browser, nullptr);
        QTest::keyClick(browser, Qt::Key_Escape);
    });
    click(CSearchCtrlPage::kIndexWords);
    EXPECT_EQ(queryBox()->text(), "dach");
}

TEST_F(SearchPageTest, LeavingThePageHidesTheBarAndComingBackShowsIt) {
    QTabBar* tabs = m_sheet.tabBar();
    // Tab 1 is the fixture's other page and tab 0 the search page, so the two clicks leave and
    // come back.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(m_stepBar, (std::vector<bool>{false})) << "no rows: it is not shown again";

    search("haus");
    // The search itself asked for the bar; clearing the record leaves only what the change of tabs
    // asks for.
    m_stepBar.clear();
    // The search page is on record already; forgetting it makes the last check prove that coming
    // back registers it anew.
    forgetLastActivatedPage();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(m_stepBar, (std::vector<bool>{false, true}));
    EXPECT_EQ(lastActivatedPage(), m_page.get());
}

TEST_F(SearchPageTest, ClosingTheNavigatorClosesTheDataSetAndEmptiesTheList) {
    search("haus");
    // The rows are read from the data set's mapped files when they are drawn, so the list has to
    // be empty once the data set is closed.
    m_page->onNavigatorClose();
    EXPECT_FALSE(plugin().collection.data.isOpen());
    EXPECT_FALSE(m_page->resultOpened());
    EXPECT_EQ(list()->itemCount(), 0) << "no row reads from an unmapped data set";
    // Draws the list after the closing, which would reach into the data set if a row were left.
    list()->grab();
}

// Enlarges the sheet and checks that the room gained goes to the list, while the first row of
// controls keeps its place and the status line stays below the list.
TEST_F(SearchPageTest, TheControlsFlowWithThePageAndTheListTakesTheRest) {
    const QPoint firstPlace = m_page->item(CSearchCtrlPage::kClearQuery)->pos();
    m_sheet.widget()->resize(700, 600);
    m_page->layOutControls();
    const QRect listPlace = list()->geometry();
    EXPECT_EQ(listPlace.width(), m_page->widget()->width() - 15);
    const QRect statusPlace = m_page->item(CSearchCtrlPage::kStatus)->geometry();
    EXPECT_GT(statusPlace.top(), listPlace.bottom()) << "the status line sits under the list";
    EXPECT_LE(statusPlace.bottom(), m_page->widget()->height()) << "and inside the page";
    EXPECT_EQ(statusPlace.width(), listPlace.width());
    EXPECT_EQ(m_page->item(CSearchCtrlPage::kClearQuery)->pos(), firstPlace)
        << "the first control stays where it is";
    EXPECT_EQ(m_page->item(CSearchCtrlPage::kQueryBox)->y(), 10) << "the first row";
}

// The status line names the documents and pages found, naturally in both languages.
class SearchStatusTest : public SearchPageTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Hands the parameter on as the fixture's language, so the page is created with that language
    // already loaded.
    SearchStatusTest() : SearchPageTest(GetParam()) {}
};

TEST_P(SearchStatusTest, CountsDocumentsAndPages) {
    // The parameter is a C string; as a std::string it is compared by its letters and not by its
    // address.
    const bool german = std::string(GetParam()) == "de";
    struct Case {
        const char* query;
        const char* german;
        const char* english;
    };
    // The counts follow from the collection: "haus*" adds Boote's single page to the four pages of
    // "haus", giving 5, and "dach" stands on page 3 of Garten and pages 1 and 2 of Hausbau.
    const Case cases[] = {
        {"zebra", "Keine Treffer", "No matches"},
        {"hausboot", "Gefunden: 1 Dokument, 1 Seite", "Found: 1 document, 1 page"},
        {"dach", "Gefunden: 2 Dokumente, 3 Seiten", "Found: 2 documents, 3 pages"},
        {"haus*", "Gefunden: 3 Dokumente, 5 Seiten", "Found: 3 documents, 5 pages"},
    };
    for (const Case& c : cases) {
        search(c.query);
        EXPECT_EQ(status(), german ? c.german : c.english) << c.query;
    }
    // What was not searched as the query may look is said after the counts.
    const Case hints[] = {
        {"Dach ha",
         "Gefunden: 2 Dokumente, 3 Seiten. Nicht gesucht: \"ha\" hat weniger als drei Zeichen; "
         "\"+ha\" findet es",
         "Found: 2 documents, 3 pages. Not searched: \"ha\" has fewer than three characters; "
         "write \"+ha\" to find it"},
        {"(Dach)",
         "Keine Treffer. Klammern gruppieren Wörter nur mit und, oder, not: \"(dach)\" wurde "
         "samt Klammern gesucht; \"dach\" findet das Wort",
         "No matches. Brackets group words only with and, or, not: \"(dach)\" was looked up as "
         "written, brackets included; write \"dach\" to find the word"},
    };
    // "Dach ha" counts the same as "dach" alone, since "ha" is dropped for its length. "(Dach)" is
    // looked up with its brackets and finds nothing. Both hints quote the words in lower case.
    for (const Case& c : hints) {
        search(QString::fromUtf8(c.query));
        EXPECT_EQ(status(), german ? c.german : c.english) << c.query;
    }
    search("(dach or hof");
    // The hint of the search before must not stay in the line either.
    EXPECT_EQ(status(), "") << "a rejected query counts nothing";
    // One message in all: the queries with hints were accepted and reported only through the
    // status line.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, german ? "Error -3: die Klammern passen nicht zusammen"
                                         : "Error -3: the brackets do not pair up");
}

// Every check in the suite runs once for each language, with a fixture of its own.
INSTANTIATE_TEST_SUITE_P(Languages, SearchStatusTest, ::testing::Values("de", "en"));

} // namespace
} // namespace falbrix::testing
