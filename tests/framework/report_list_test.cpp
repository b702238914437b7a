#include "image_list.h"
#include "report_list.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace falbrix {

bool operator==(const ItemChange& a, const ItemChange& b) {
    return a.row == b.row && a.oldState == b.oldState && a.newState == b.newState;
}

void PrintTo(const ItemChange& change, std::ostream* out) {
    *out << "{row " << change.row << ", " << change.oldState << " -> " << change.newState << "}";
}

namespace {

using namespace RowState;

class ReportListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.resize(300, 400);
        list.insertColumn(0, QStringLiteral("Treffer"), 20);
        for (int row = 0; row < 10; ++row)
            list.insertItem(row, QStringLiteral("row %1").arg(row), row % 3);
        list.show();
        QObject::connect(&list, &ReportList::itemChanged,
                         [this](const ItemChange& change) { changes.push_back(change); });
    }

    QPoint centreOf(int row) const {
        return list.visualRect(list.reportModel().index(row, 0)).center();
    }

    ReportList list{false};
    QAbstractItemModelTester tester{const_cast<ReportModel*>(&list.reportModel()),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::vector<ItemChange> changes;
};

TEST_F(ReportListTest, FillingAndEmptyingSendNoItemChange) {
    list.insertItem(3, QStringLiteral("inserted"), 1);
    list.deleteAllItems();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(list.itemCount(), 0);
}

TEST_F(ReportListTest, FirstStateGivesOneNotification) {
    list.setItemState(0, Focused | Selected, Focused | Selected);
    EXPECT_EQ(changes, (std::vector<ItemChange>{{0, 0, Focused | Selected}}));
    EXPECT_EQ(list.itemState(0), Focused | Selected);
}

TEST_F(ReportListTest, KeyboardMoveGivesThreeNotificationsTheThirdOnTheNewRow) {
    list.setFocus();
    list.setItemState(2, Focused | Selected, Focused | Selected);
    changes.clear();
    QTest::keyClick(&list, Qt::Key_Down);
    const std::vector<ItemChange> expected{
        {2, Focused | Selected, Focused}, {2, Focused, 0}, {3, 0, Focused | Selected}};
    EXPECT_EQ(changes, expected);
    changes.clear();
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(changes,
              (std::vector<ItemChange>{
                  {3, Focused | Selected, Focused}, {3, Focused, 0}, {2, 0, Focused | Selected}}));
}

TEST_F(ReportListTest, MouseMoveGivesTheSameSequenceThenTheClick) {
    list.setItemState(1, Focused | Selected, Focused | Selected);
    changes.clear();
    std::vector<int> clicks;
    QObject::connect(&list, &ReportList::rowClicked, [&](int row) {
        clicks.push_back(row);
        EXPECT_EQ(changes.size(), 3u) << "the item changes come before the click";
    });
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(5));
    EXPECT_EQ(changes,
              (std::vector<ItemChange>{
                  {1, Focused | Selected, Focused}, {1, Focused, 0}, {5, 0, Focused | Selected}}));
    EXPECT_EQ(clicks, std::vector<int>{5});
}

TEST_F(ReportListTest, ClickOnEmptySpaceReportsNoRow) {
    std::vector<int> clicks;
    QObject::connect(&list, &ReportList::rowClicked, [&](int row) { clicks.push_back(row); });
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(10, list.viewport()->height() - 5));
    EXPECT_EQ(clicks, std::vector<int>{-1});
}

TEST_F(ReportListTest, StepBarMoveByProgramGivesTheDocumentedSequence) {
    // The hit stepping bar takes focus and selection off one row and gives both to the next.
    list.setItemState(4, Focused | Selected, Focused | Selected);
    changes.clear();
    list.setItemState(4, 0, Focused | Selected);
    list.setItemState(5, Focused | Selected, Focused | Selected);
    EXPECT_EQ(changes,
              (std::vector<ItemChange>{
                  {4, Focused | Selected, Focused}, {4, Focused, 0}, {5, 0, Focused | Selected}}));
}

TEST_F(ReportListTest, HandlerSeesTheReportedState) {
    list.setItemState(0, Focused | Selected, Focused | Selected);
    std::vector<unsigned> seen;
    QObject::connect(&list, &ReportList::itemChanged,
                     [&](const ItemChange& change) { seen.push_back(list.itemState(change.row)); });
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), Focused | Selected);
}

TEST_F(ReportListTest, StatesTravelWithTheirRowsWhenRowsAreInsertedAbove) {
    list.setItemState(4, Focused | Selected, Focused | Selected);
    list.insertItem(0, QStringLiteral("new first"), 0);
    changes.clear();
    list.setItemState(5, 0, Focused | Selected);
    EXPECT_EQ(changes,
              (std::vector<ItemChange>{{5, Focused | Selected, Focused}, {5, Focused, 0}}));
}

TEST_F(ReportListTest, RowsKeepTextImageAndItemData) {
    list.setItemData(2, 40007);
    list.setItemText(2, 0, QStringLiteral("changed"));
    list.setItemImage(2, 1);
    EXPECT_EQ(list.itemData(2), 40007);
    EXPECT_EQ(list.itemText(2, 0), QStringLiteral("changed"));
    EXPECT_EQ(list.itemImage(2), 1);
    EXPECT_EQ(list.itemData(99), 0);
    EXPECT_EQ(list.itemImage(-1), -1);
    EXPECT_EQ(list.insertItem(500, QStringLiteral("past the end"), 0), 10);
}

TEST_F(ReportListTest, ColumnsOnlyGrowAndStopAtTheLimit) {
    EXPECT_EQ(list.growColumn(0, 80, 350), 80);
    EXPECT_EQ(list.growColumn(0, 40, 350), 80) << "never narrows";
    EXPECT_EQ(list.growColumn(0, 8 * 60, 350), 350);
}

TEST_F(ReportListTest, SmallImagesShowByIndex) {
    ImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.addMasked(red, Qt::white);
    list.setSmallImages(&images);
    EXPECT_TRUE(
        list.reportModel().data(list.reportModel().index(0, 0), Qt::DecorationRole).isValid());
    EXPECT_FALSE(
        list.reportModel().data(list.reportModel().index(1, 0), Qt::DecorationRole).isValid())
        << "image 1 is not in the list";
    list.setSmallImages(nullptr);
}

TEST_F(ReportListTest, KeyDownComesBeforeTheListMoves) {
    list.setFocus();
    list.setItemState(0, Focused | Selected, Focused | Selected);
    changes.clear();
    std::vector<int> keys;
    QObject::connect(&list, &ReportList::keyDown, [&](int key) {
        keys.push_back(key);
        EXPECT_TRUE(changes.empty());
    });
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Down});
}

TEST_F(ReportListTest, FocusLossIsReported) {
    QWidget other;
    other.show();
    list.activateWindow();
    list.setFocus();
    QSignalSpy lost(&list, &ReportList::focusLost);
    other.activateWindow();
    other.setFocus();
    QTest::qWait(20);
    list.clearFocus();
    EXPECT_GE(lost.count(), 1);
}

} // namespace
} // namespace falbrix
