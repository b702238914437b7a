/*
 * Checks a combo box built on Qt's, made with two flags: whether its text can be edited and
 * whether its list is sorted. Keys and clicks are sent as a user would send them, then text,
 * selection and signals are compared. Two matters run through the tests: what the user typed is
 * never replaced by a similar entry, and dropDownClosed arrives after the selection is settled.
 * That signal may come through the event loop, so the tests wait for it before they compare.
 */
#include "plugin/framework/combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace falbrix {
namespace {

TEST(ComboBoxTest, EditChangeComesOnlyFromTyping) {
    ComboBox box(true, false);
    QSignalSpy edited(&box, &ComboBox::editChanged);
    box.setText(QStringLiteral("by program"));
    EXPECT_EQ(edited.count(), 0);
    QTest::keyClicks(box.lineEdit(), QStringLiteral("ab"));
    // One signal for each of the two letters; setText() before them gave none.
    EXPECT_EQ(edited.count(), 2);
    EXPECT_EQ(box.text(), QStringLiteral("by programab"));
}

TEST(ComboBoxTest, SortedBoxKeepsOrderAndExactSearchIsCaseSensitive) {
    ComboBox box(true, true);
    for (const char* text : {"Englisch", "deutsch", "Deutsch", "Français"})
        box.addString(QString::fromUtf8(text));
    // Sorting ignores case, so "deutsch" and "Deutsch" count as equal and the one added first
    // stays in front. The exact search does tell them apart, which is why it finds index 1 and not
    // 0.
    EXPECT_EQ(box.itemText(0), QStringLiteral("deutsch"));
    EXPECT_EQ(box.itemText(3), QStringLiteral("Français"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("Deutsch")) << "equal texts keep their arrival order";
    EXPECT_EQ(box.findStringExact(QStringLiteral("Deutsch")), 1);
    EXPECT_EQ(box.findStringExact(QStringLiteral("DEUTSCH")), -1);
}

TEST(ComboBoxTest, SelectingNothingEmptiesTheEditField) {
    ComboBox box(true, false);
    box.addString(QStringLiteral("Sammlung"));
    box.selectIndex(0);
    EXPECT_EQ(box.text(), QStringLiteral("Sammlung"));
    box.selectIndex(-1);
    EXPECT_EQ(box.selectedIndex(), -1);
    // Index -1 also clears the text, so no entry that is no longer selected stays on show.
    EXPECT_EQ(box.text(), QString());
}

TEST(ComboBoxTest, TypedTextStaysAsTypedWhenTheListHoldsALongerEntry) {
    ComboBox box(true, false);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box)) << "completion works only in the active window";
    box.setFocus();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("dach"));
    // Added to an empty list, the first entry of a plain QComboBox becomes the current one and
    // would overwrite "dach".
    box.addString(QStringLiteral("haus garten"));
    box.addString(QStringLiteral("Hausbau"));
    EXPECT_EQ(box.selectedIndex(), -1) << "adding an entry selects nothing";
    EXPECT_EQ(box.text().toStdString(), "dach") << "adding keeps the edit field";

    // Selects the old text so that the next letters replace it. Both entries begin with "haus"
    // when case is ignored, so a completing box would have something to propose here.
    QTest::keyClick(box.lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box.lineEdit(), QStringLiteral("haus"));
    EXPECT_EQ(box.text().toStdString(), "haus");
    EXPECT_EQ(box.lineEdit()->selectedText().toStdString(), "") << "nothing proposed after it";
    // Enter must not turn the typed text into a choice of a matching entry either.
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.text().toStdString(), "haus");
    EXPECT_EQ(box.selectedIndex(), -1);
}

TEST(ComboBoxTest, ClosingTheListIsReportedAfterTheChoice) {
    ComboBox box(false, false);
    box.addString(QStringLiteral("1"));
    box.addString(QStringLiteral("2"));
    box.show();
    // -1 already means that nothing is selected, so -2 stands for a signal not yet received.
    int selectedAtClose = -2;
    QObject::connect(&box, &ComboBox::dropDownClosed,
                     [&] { selectedAtClose = box.selectedIndex(); });
    box.showPopup();
    // The choice changes while the list is open; a report sent too early would still see another
    // index.
    box.setCurrentIndex(1);
    box.hidePopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return selectedAtClose != -2; }));
    EXPECT_EQ(selectedAtClose, 1);
}

// A box with three entries that writes down the text selected whenever its list closes.
class OpenListTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_box.addString(QStringLiteral("Deutsch"));
        m_box.addString(QStringLiteral("English"));
        m_box.addString(QStringLiteral("Français"));
        m_box.show();
        // The list can only be opened and clicked once the window is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_box));
        QObject::connect(&m_box, &ComboBox::dropDownClosed,
                         [this] { m_textAtClose.push_back(m_box.text().toStdString()); });
    }

    QAbstractItemView* list() const { return m_box.view(); }

    // The parameter decides whether the box is editable. The list is unsorted, so the entries keep
    // the indexes 0 to 2 in the order added.
    ComboBox m_box{GetParam(), false};
    std::vector<std::string> m_textAtClose;
};

TEST_P(OpenListTest, ThePickIsSelectedWhenTheListClosesAndEscapeKeepsTheSelection) {
    struct Case {
        const char* how;
        std::function<void(QAbstractItemView*)> closeList;
        const char* selectedText;
    };
    const Case cases[] = {
        {"click on the third entry",
         [](QAbstractItemView* list) {
             // visualRect() is given in the coordinates of the viewport, so the click has to go
             // there and not to the list itself.
             const QRect entry = list->visualRect(list->model()->index(2, 0));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
         },
         "Français"},
        {"down and Enter",
         [](QAbstractItemView* list) {
             // Down only moves the mark in the open list from "Deutsch" to "English". Enter makes
             // it the selection; Escape, in the next case, drops it.
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Return);
         },
         "English"},
        {"down and Escape",
         [](QAbstractItemView* list) {
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Escape);
         },
         "Deutsch"},
    };
    for (const Case& c : cases) {
        m_box.selectIndex(0);
        // Each case starts from "Deutsch" with an empty record, so a text found later comes from
        // its own closing.
        m_textAtClose.clear();
        m_box.showPopup();
        ASSERT_TRUE(list()->isVisible()) << c.how;
        c.closeList(list());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_textAtClose.empty(); })) << c.how;
        EXPECT_FALSE(list()->isVisible()) << c.how;
        EXPECT_EQ(m_textAtClose, std::vector<std::string>{c.selectedText}) << c.how;
    }
}

TEST_P(OpenListTest, ClosingIsReportedOnceAndHidingTheBoxReportsNoMore) {
    m_box.selectIndex(0);
    m_box.showPopup();
    m_box.hidePopup();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_textAtClose.empty(); }));
    // Hiding a QComboBox hides its list too, and the last hidePopup() meets a list already closed.
    // Neither may count as another closing.
    m_box.hide();
    m_box.show();
    m_box.hidePopup();
    // Gives a signal that is still queued time to arrive; without the wait a second report could
    // be missed.
    QTest::qWait(20);
    EXPECT_EQ(m_textAtClose, std::vector<std::string>{"Deutsch"});
}

INSTANTIATE_TEST_SUITE_P(EditableOrNot, OpenListTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Part of the test name, so a failure shows which kind of box it
                             // concerns.
                             return info.param ? "Editable" : "ListOnly";
                         });

} // namespace
} // namespace falbrix
