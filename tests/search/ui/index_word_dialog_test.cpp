/*
 * Drives the dialog that browses a collection's words with mouse and key events, and checks which
 * words it shows, which one is selected and what it answers. A test fills a collection through
 * open(), then hands its steps to run(), which carries them out while the dialog is up and returns
 * the dialog's result. The helpers read the live controls, so a step sees what the step before it
 * left behind. Row numbers count from 0 at the top of the shown page, whereas the position field
 * counts from 1 through the whole word list.
 */
#include "plugin/search/ui/index_word_dialog.h"

#include "plugin/framework/report_list.h"
#include "plugin/framework/scroll_bar.h"
#include "plugin/framework/simple_controls.h"
#include "tests/search/ui/search_window_fixture.h"
#include "tests/search/word_lists.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace falbrix::testing {
namespace {

// 45 words in list order: the last page starts at "markt", the 26th.
const std::vector<std::string> kGermanWords = {
    "aepfel", "apfel",   "bach",   "bau",      "baum",   "berg", "birke",   "boot",   "brunnen",
    "dach",   "damm",    "dorf",   "eiche",    "fass",   "feld", "fluss",   "garten", "gasse",
    "graben", "hafen",   "haus",   "hausboot", "hecke",  "hof",  "kanal",   "markt",  "muehle",
    "platz",  "rathaus", "schiff", "schule",   "schwan", "see",  "strasse", "stuhl",  "tal",
    "teich",  "tor",     "turm",   "ufer",     "wald",   "weg",  "wiese",   "zaun",   "zoll"};

// One dialog object serves a whole test, so a test that runs it several times also sees what
// carries over between runs, such as the chosen word.
class IndexWordDialogTest : public SearchWindowTest {
protected:
    // Puts the words, in the order given, on the only page of a single document. The language is
    // loaded here too, before any run, because the German title and heading are checked while the
    // dialog is up.
    void open(const std::vector<std::string>& words) {
        DataSetBuilder builder;
        const int document = builder.addDocument("d.pdf", "D", 1);
        for (const std::string& word : words)
            builder.addWord(document, 0, word);
        builder.addFlatChain("Root");
        openCollection(builder);
        loadLanguage("de");
    }

    // Runs the dialog with the actions and answers its result.
    int run(std::function<void()> actions) {
        return runModalWith(m_dialog, [&](QWidget*) { actions(); });
    }

    // The controls are looked up on each call, so no pointer is carried from one run to the next.
    ReportList* list() const { return m_dialog.control<ReportList>(CIndexWordDialog::kWordList); }
    EditBox* prefixBox() const { return m_dialog.control<EditBox>(CIndexWordDialog::kPrefixBox); }
    ScrollBar* scrollBar() const {
        return m_dialog.control<ScrollBar>(CIndexWordDialog::kScrollBar);
    }
    QString edit(int id) const { return m_dialog.itemText(id); }
    QString row(int r) const { return list()->itemText(r, 0); }
    // Answers the first selected row of the shown page, or -1 if none is selected.
    int selectedRow() const {
        for (int r = 0; r < list()->itemCount(); ++r) {
            if (list()->itemState(r) & RowState::Selected)
                return r;
        }
        return -1;
    }
    // Needs a selected row; with none it would ask the list for row -1.
    QString selectedWord() const { return row(selectedRow()); }
    // The point is in viewport coordinates, which is why the clicks go to the list's viewport and
    // not to the list itself. The row has to be in view for a click to reach it.
    QPoint centreOf(int r) const {
        return list()->visualRect(list()->reportModel().index(r, 0)).center();
    }
    void clickRow(int r) { QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(r)); }
    // The user clicks a row (which gives the list the focus) and presses a key in it.
    void keyOnRow(int r, Qt::Key key) {
        clickRow(r);
        QTest::keyClick(list(), key);
    }
    // Asks the style where a part of the bar lies now, from an option filled with the bar's
    // present range, value and steps. The box and the trough around it move with the value, so the
    // place is worked out afresh for every click.
    QRect scrollPart(QStyle::SubControl part) const {
        QStyleOptionSlider option;
        option.initFrom(scrollBar());
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = scrollBar()->minimum();
        option.maximum = scrollBar()->maximum();
        option.sliderPosition = scrollBar()->sliderPosition();
        option.sliderValue = scrollBar()->value();
        option.singleStep = scrollBar()->singleStep();
        option.pageStep = scrollBar()->pageStep();
        return scrollBar()->style()->subControlRect(QStyle::CC_ScrollBar, &option, part,
                                                    scrollBar());
    }
    void clickScrollPart(QStyle::SubControl part) {
        QTest::mouseClick(scrollBar(), Qt::LeftButton, {}, scrollPart(part).center());
    }
    // Presses in the middle of the box, moves halfway, then on to y, and lets go there. y may lie
    // outside the bar: height() + 50 is below its end and -50 above its start, and the value is
    // then expected to stop at its limit.
    void dragScrollBoxTo(int y) {
        const QPoint box = scrollPart(QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(scrollBar(), Qt::LeftButton, {}, box);
        QTest::mouseMove(scrollBar(), QPoint(box.x(), (box.y() + y) / 2));
        QTest::mouseMove(scrollBar(), QPoint(box.x(), y));
        QTest::mouseRelease(scrollBar(), Qt::LeftButton, {}, QPoint(box.x(), y));
    }

    CIndexWordDialog m_dialog{pageContext()};
};

// The counts sit around the page size of 20: a single word, exactly one page, one word more, and
// far more than a page. With 21 words the list still has 20 rows while the count field says 21.
TEST_F(IndexWordDialogTest, OpensOnTheFirstWordsWithTheCountAndThePosition) {
    for (const int count : {1, 20, 21, 10000}) {
        open(numberedWords(count));
        run([&] {
            EXPECT_EQ(m_dialog.title(), "Wortindex");
            EXPECT_EQ(list()->reportModel().headerData(0, Qt::Horizontal, Qt::DisplayRole),
                      "Index");
            EXPECT_EQ(list()->columnWidth(0), 200);
            EXPECT_EQ(list()->itemCount(), std::min(count, 20)) << count;
            EXPECT_EQ(row(0), "w00000");
            EXPECT_EQ(selectedRow(), 0);
            EXPECT_TRUE(list()->hasFocus());
            EXPECT_EQ(edit(CIndexWordDialog::kPosition), "1");
            EXPECT_EQ(edit(CIndexWordDialog::kWordCount), QString::number(count));
            EXPECT_EQ(scrollBar()->value(), 0);
            // The range ends at 5000 whatever the count, so the value is a share of the way down
            // and not a word number.
            EXPECT_EQ(scrollBar()->maximum(), 5000);
            EXPECT_EQ(lastActivatedPage(), &m_dialog);
        });
        // The next pass opens a collection of its own, so this one is closed first.
        plugin().collection.close();
    }
}

TEST_F(IndexWordDialogTest, KeysStepByPagesAndByLinesAtTheEdgesOfThePage) {
    open(numberedWords(10000));
    run([&] {
        // A page step moves the top by 19, one less than the page, so that one word stays in view.
        // The selection lands on the last row: 19 + 19 = 38, the 39th word.
        QTest::keyClick(list(), Qt::Key_PageDown);
        EXPECT_EQ(row(0), "w00019") << "the word of row 19 comes to the top";
        EXPECT_EQ(selectedWord(), "w00038");
        EXPECT_EQ(edit(CIndexWordDialog::kPosition), "39");
        EXPECT_TRUE(prefixBox()->hasFocus()) << "after a key the focus waits in the prefix box";

        // Row 19 is w00038 here. A step beyond the last row shifts the page by one word and keeps
        // the selection at the bottom edge. The click is needed first because the key before left
        // the focus in the prefix box.
        keyOnRow(19, Qt::Key_Down);
        EXPECT_EQ(row(0), "w00020");
        EXPECT_EQ(selectedWord(), "w00039");
        EXPECT_EQ(edit(CIndexWordDialog::kPosition), "40");

        // The same at the upper edge: row 0 is w00020, so Up brings in w00019 above it.
        keyOnRow(0, Qt::Key_Up);
        EXPECT_EQ(row(0), "w00019");
        EXPECT_EQ(selectedWord(), "w00019");

        keyOnRow(5, Qt::Key_Down); // inside the page the list moves its own selection
        EXPECT_EQ(row(0), "w00019");
        EXPECT_EQ(selectedWord(), "w00025");
        // The position follows although the page did not move: top 19 plus row 6 is index 25, the
        // 26th word.
        EXPECT_EQ(edit(CIndexWordDialog::kPosition), "26");

        // One page back from top 19 is exactly the start, 19 - 19 = 0, and the selection goes to
        // the top row.
        keyOnRow(3, Qt::Key_PageUp);
        EXPECT_EQ(row(0), "w00000");
        EXPECT_EQ(selectedWord(), "w00000");
        EXPECT_EQ(scrollBar()->value(), 0);
    });
}

TEST_F(IndexWordDialogTest, ScrollBarArrowsAndTroughStepTheList) {
    open(numberedWords(100)); // a scroll box far enough from the ends to click around it
    run([&] {
        // A line down selects the last row of the moved page, 1 + 19 = 20, and not its top row.
        clickScrollPart(QStyle::SC_ScrollBarAddLine);
        EXPECT_EQ(row(0), "w00001");
        EXPECT_EQ(selectedWord(), "w00020");
        EXPECT_TRUE(list()->hasFocus());
        // From top 1 a page of 19 words leads to top 20; the click above the box below takes the
        // same 19 back.
        clickScrollPart(QStyle::SC_ScrollBarAddPage);
        EXPECT_EQ(row(0), "w00020");
        // Of 100 words the top row can move by 100 - 20 = 80, so top 20 is a quarter of the way:
        // 20 * 5000 / 80 = 1250.
        EXPECT_EQ(scrollBar()->value(), 20 * 5000 / 80);
        clickScrollPart(QStyle::SC_ScrollBarSubPage);
        EXPECT_EQ(row(0), "w00001");
        clickScrollPart(QStyle::SC_ScrollBarSubLine);
        EXPECT_EQ(row(0), "w00000");
        EXPECT_EQ(selectedWord(), "w00000");
    });
}

TEST_F(IndexWordDialogTest, DraggingTheScrollBoxToTheEndShowsTheLastPage) {
    open(numberedWords(10000));
    run([&] {
        // The last page of 10000 words starts at 9980, so w09999 is in row 19. Moving down selects
        // the last row, moving up the first.
        dragScrollBoxTo(scrollBar()->height() + 50);
        EXPECT_EQ(row(19), "w09999");
        EXPECT_EQ(selectedWord(), "w09999");
        EXPECT_EQ(edit(CIndexWordDialog::kPosition), "10000");
        EXPECT_EQ(scrollBar()->value(), 5000);
        dragScrollBoxTo(-50);
        EXPECT_EQ(row(0), "w00000");
        EXPECT_EQ(selectedWord(), "w00000");
    });
}

// Seven words fit on one page, so the top row has nowhere to go: the trough, the key and the drag
// all leave the list at its start and the value at 0. A click on a row still moves the position.
TEST_F(IndexWordDialogTest, ShortListsAreShownWholeAndStayPut) {
    open(numberedWords(7));
    run([&] {
        clickScrollPart(QStyle::SC_ScrollBarAddPage);
        QTest::keyClick(list(), Qt::Key_PageDown);
        dragScrollBoxTo(scrollBar()->height() + 50);
        EXPECT_EQ(list()->itemCount(), 7);
        EXPECT_EQ(row(0), "w00000");
        EXPECT_EQ(row(6), "w00006");
        EXPECT_EQ(scrollBar()->value(), 0);
        clickRow(6);
        EXPECT_EQ(edit(CIndexWordDialog::kPosition), "7");
    });
}

TEST_F(IndexWordDialogTest, ALetterTypedInTheListStartsAPrefixSearchInThePrefixBox) {
    open(kGermanWords);
    run([&] {
        QTest::keyClick(list(), Qt::Key_H);
        EXPECT_EQ(prefixBox()->text(), "h");
        EXPECT_EQ(row(0), "hafen");
        EXPECT_EQ(selectedWord(), "hafen");
        EXPECT_EQ(edit(CIndexWordDialog::kPosition), "20");
        EXPECT_TRUE(prefixBox()->hasFocus());
        // These letters extend the "h" the list passed on, so it must stand in the box without
        // being selected, or "of" would replace it. Both finds can come to the top, as their
        // indexes 19 and 23 lie before the last page's start at 25.
        QTest::keyClicks(prefixBox(), "of");
        EXPECT_EQ(row(0), "hof");
        EXPECT_EQ(edit(CIndexWordDialog::kPosition), "24");
    });
}

TEST_F(IndexWordDialogTest, OnlyLettersAndDigitsGoFromTheListToThePrefixBox) {
    open(kGermanWords);
    run([&] {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Minus, Qt::Key_Comma, Qt::Key_Right}) {
            // Every round clicks row 2 again, so each key meets a list that has the focus and
            // "bach" selected.
            keyOnRow(2, key);
            EXPECT_EQ(prefixBox()->text(), "") << key;
            EXPECT_EQ(selectedWord(), "bach") << key;
        }
        keyOnRow(2, Qt::Key_4);
        EXPECT_EQ(prefixBox()->text(), "4");
    });
}

// A found word comes to the top unless it lies on the last page, which starts at index 25. "wald"
// has index 40, so "markt" stays on top and "wald" is selected in row 15, at position 41.
TEST_F(IndexWordDialogTest, PrefixesTypedIntoTheBox) {
    struct Case {
        const char* typed; // UTF-8, as the user types it
        const char* selected;
        const char* top;
        const char* position;
    };
    const Case cases[] = {
        {"ba", "bach", "bach", "3"},
        {"bau", "bau", "bau", "4"},
        {"\xC3\xA4pf", "aepfel", "aepfel", "1"}, // "äpf": ä is searched as ae
        {"Fa\xC3\x9F", "fass", "fass", "14"},    // "Faß": ß as ss
        {"w", "wald", "markt", "41"},            // on the last page: selected there
        {"dx", "dach", "dach", "10"},            // no word has it: the longest matching part
        {"q", "aepfel", "aepfel", "1"},          // not even the first letter: the start
    };
    open(kGermanWords);
    for (const Case& c : cases) {
        // Each case has a run of its own, since its text has to start in an empty box.
        runModalWith(m_dialog, [&](QWidget*) {
            QTest::mouseClick(prefixBox(), Qt::LeftButton);
            typeText(prefixBox(), QString::fromUtf8(c.typed));
            EXPECT_EQ(selectedWord(), c.selected) << c.typed;
            EXPECT_EQ(row(0), c.top) << c.typed;
            EXPECT_EQ(edit(CIndexWordDialog::kPosition), c.position) << c.typed;
        });
    }
}

// "zaun" has index 43, beyond the last page's start at 25, so it is selected in row 18 under
// "markt" and does not come to the top.
TEST_F(IndexWordDialogTest, APrefixOnTheLastPageHandsTheFocusToTheListAndEmptiesTheBox) {
    open(kGermanWords);
    run([&] {
        QTest::mouseClick(prefixBox(), Qt::LeftButton);
        QTest::keyClick(prefixBox(), 'z');
        EXPECT_EQ(selectedWord(), "zaun");
        EXPECT_TRUE(list()->hasFocus());
        EXPECT_EQ(prefixBox()->text(), "") << "the box empties when it loses the focus";
        EXPECT_EQ(row(0), "markt") << "emptying it searched nothing";
    });
}

TEST_F(IndexWordDialogTest, OkAndDoubleClickTakeTheSelectedWord) {
    open(kGermanWords);
    // Item 1 ends the run with IdOk and item 2, further down, with IdCancel.
    EXPECT_EQ(run([&] {
                  clickRow(4);
                  QTest::mouseClick(m_dialog.item(1), Qt::LeftButton);
              }),
              IdOk);
    EXPECT_EQ(m_dialog.chosenWord(), "baum");
    // No click goes before it: the double click both selects row 7 and accepts it.
    EXPECT_EQ(run([&] { QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, centreOf(7)); }),
              IdOk);
    EXPECT_EQ(m_dialog.chosenWord(), "boot");
    EXPECT_EQ(run([&] {
                  clickRow(1);
                  QTest::keyClick(list(), Qt::Key_Return);
              }),
              IdOk);
    EXPECT_EQ(m_dialog.chosenWord(), "apfel");
    EXPECT_EQ(run([&] {
                  clickRow(2);
                  QTest::mouseClick(m_dialog.item(2), Qt::LeftButton);
              }),
              IdCancel);
    EXPECT_EQ(m_dialog.chosenWord(), "apfel") << "Cancel keeps the last chosen word";
}

TEST_F(IndexWordDialogTest, WithoutAWordListThereAreNoRowsAndOkDoesNothing) {
    // A data set cannot map an empty data.txt, so no open collection has an empty word list;
    // the browser without an open collection is the same case.
    loadLanguage("de");
    // Nothing in these steps accepts a word, as the click on item 1 leaves the dialog open, so the
    // run ends as cancelled.
    EXPECT_EQ(run([&] {
                  EXPECT_EQ(list()->itemCount(), 0);
                  EXPECT_EQ(edit(CIndexWordDialog::kWordCount), "0");
                  QTest::mouseClick(m_dialog.item(1), Qt::LeftButton);
                  EXPECT_TRUE(m_dialog.widget()->isVisible()) << "OK with nothing to take";
                  // Typing and paging have no word to move to here, and neither may bring up a
                  // row.
                  QTest::keyClicks(prefixBox(), "haus");
                  clickScrollPart(QStyle::SC_ScrollBarAddPage);
                  EXPECT_EQ(list()->itemCount(), 0);
              }),
              IdCancel);
    EXPECT_EQ(m_dialog.chosenWord(), "");
}

} // namespace
} // namespace falbrix::testing
