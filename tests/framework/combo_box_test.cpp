#include "combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace falbrix {
namespace {

TEST(ComboBoxTest, EditChangeComesOnlyFromTyping) {
    ComboBox box(true, false);
    QSignalSpy edited(&box, &ComboBox::editChanged);
    box.setText(QStringLiteral("by program"));
    EXPECT_EQ(edited.count(), 0);
    QTest::keyClicks(box.lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(edited.count(), 2);
    EXPECT_EQ(box.text(), QStringLiteral("by programab"));
}

TEST(ComboBoxTest, SortedBoxKeepsOrderAndExactSearchIsCaseSensitive) {
    ComboBox box(true, true);
    for (const char* text : {"Englisch", "deutsch", "Deutsch", "Français"})
        box.addString(QString::fromUtf8(text));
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
    EXPECT_EQ(box.text(), QString());
}

TEST(ComboBoxTest, TypedTextStaysAsTypedWhenTheListHoldsALongerEntry) {
    ComboBox box(true, false);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box)) << "completion works only in the active window";
    box.setFocus();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("dach"));
    box.addString(QStringLiteral("haus garten"));
    box.addString(QStringLiteral("Hausbau"));
    EXPECT_EQ(box.selectedIndex(), -1) << "adding an entry selects nothing";
    EXPECT_EQ(box.text().toStdString(), "dach") << "adding keeps the edit field";

    QTest::keyClick(box.lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box.lineEdit(), QStringLiteral("haus"));
    EXPECT_EQ(box.text().toStdString(), "haus");
    EXPECT_EQ(box.lineEdit()->selectedText().toStdString(), "") << "nothing proposed after it";
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.text().toStdString(), "haus");
    EXPECT_EQ(box.selectedIndex(), -1);
}

TEST(ComboBoxTest, ClosingTheListIsReportedAfterTheChoice) {
    ComboBox box(false, false);
    box.addString(QStringLiteral("1"));
    box.addString(QStringLiteral("2"));
    box.show();
    int selectedAtClose = -2;
    QObject::connect(&box, &ComboBox::dropDownClosed,
                     [&] { selectedAtClose = box.selectedIndex(); });
    box.showPopup();
    box.setCurrentIndex(1);
    box.hidePopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return selectedAtClose != -2; }));
    EXPECT_EQ(selectedAtClose, 1);
}

// A box with three entries, the first selected, shown with its list open.
class OpenListTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        box.addString(QStringLiteral("Deutsch"));
        box.addString(QStringLiteral("English"));
        box.addString(QStringLiteral("Français"));
        box.selectIndex(0);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QObject::connect(&box, &ComboBox::dropDownClosed, [this] {
            selectedAtClose.push_back(box.selectedIndex());
            textAtClose.push_back(box.text());
        });
        box.showPopup();
        ASSERT_TRUE(box.view()->isVisible());
    }

    QAbstractItemView* list() const { return box.view(); }
    // Waits until the list is closed and its notification has come.
    void waitForClosing() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !selectedAtClose.empty(); }));
        EXPECT_FALSE(box.view()->isVisible());
    }

    ComboBox box{GetParam(), false};
    std::vector<int> selectedAtClose;
    std::vector<QString> textAtClose;
};

TEST_P(OpenListTest, ClickOnAnEntryIsSeenWhenTheListCloses) {
    const QRect entry = list()->visualRect(box.model()->index(2, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, entry.center());
    waitForClosing();
    EXPECT_EQ(selectedAtClose, std::vector<int>{2});
    EXPECT_EQ(textAtClose, std::vector<QString>{QStringLiteral("Français")});
}

TEST_P(OpenListTest, EnterOnAnEntryIsSeenWhenTheListCloses) {
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Return);
    waitForClosing();
    EXPECT_EQ(selectedAtClose, std::vector<int>{1});
    EXPECT_EQ(textAtClose, std::vector<QString>{QStringLiteral("English")});
}

TEST_P(OpenListTest, EscapeClosesTheListKeepingTheSelection) {
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Escape);
    waitForClosing();
    EXPECT_EQ(selectedAtClose, std::vector<int>{0});
}

TEST_P(OpenListTest, ClosingIsReportedOnceAndHidingTheBoxReportsNoMore) {
    box.hidePopup();
    waitForClosing();
    box.hide();
    box.show();
    box.hidePopup();
    QTest::qWait(20);
    EXPECT_EQ(selectedAtClose, std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(EditableOrNot, OpenListTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Editable" : "ListOnly";
                         });

} // namespace
} // namespace falbrix
