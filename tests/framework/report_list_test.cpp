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

// Rows handed over in one piece; counts how often the list asks for a text.
class CountingRows : public ReportRows {
public:
    explicit CountingRows(int count, int* textReads) : m_count(count), m_textReads(textReads) {}
    int count() const override { return m_count; }
    QString text(int row, int column) const override {
        ++*m_textReads;
        return QStringLiteral("handed %1/%2").arg(row).arg(column);
    }
    int image(int row) const override { return row % 3; }
    ItemData data(int row) const override { return 10000 + row; }

private:
    int m_count;
    int* m_textReads;
};

class HandedRowsTest : public ReportListTest {
protected:
    void handOver(int count) { list.setRows(std::make_unique<CountingRows>(count, &textReads)); }
    // Paints the list as the screen would and answers the rows it said it draws.
    std::pair<int, int> paint() {
        shown.clear();
        list.grab();
        return shown.empty() ? std::pair<int, int>{-1, -1} : shown.back();
    }

    int textReads = 0;
    std::vector<std::pair<int, int>> shown;

    void SetUp() override {
        ReportListTest::SetUp();
        QObject::connect(&list, &ReportList::rowsShown,
                         [this](int first, int last) { shown.emplace_back(first, last); });
    }
};

TEST_F(HandedRowsTest, OnlyTheRowsDrawnAreReadAndReportedAsShown) {
    handOver(100000);
    EXPECT_LE(textReads, 2) << "handing over reads no text but what the model tester looks at";
    textReads = 0;
    EXPECT_EQ(list.itemCount(), 100000);
    const auto [first, last] = paint();
    EXPECT_EQ(first, 0);
    const int visible =
        list.viewport()->height() / list.visualRect(list.reportModel().index(0, 0)).height();
    EXPECT_GE(last, visible - 1);
    EXPECT_LE(last, visible + 1);
    EXPECT_GT(textReads, 0);
    EXPECT_LE(textReads, 2 * (last + 1)) << "texts of rows not drawn were read";

    list.ensureVisible(60000);
    const auto [scrolledFirst, scrolledLast] = paint();
    EXPECT_LE(scrolledFirst, 60000);
    EXPECT_GE(scrolledLast, 60000);
    EXPECT_EQ(scrolledLast - scrolledFirst, last - first);
}

TEST_F(HandedRowsTest, RowsAnswerFromTheHandedRowsAndRefuseEdits) {
    handOver(50);
    EXPECT_EQ(list.itemText(7, 0), QStringLiteral("handed 7/0"));
    EXPECT_EQ(list.itemImage(7), 1);
    EXPECT_EQ(list.itemData(7), 10007);
    EXPECT_EQ(list.itemText(50, 0), QString());
    EXPECT_EQ(list.itemImage(50), -1);
    EXPECT_EQ(list.itemData(-1), 0);

    EXPECT_EQ(list.insertItem(0, QStringLiteral("own"), 0), -1);
    list.setItemData(7, 1);
    list.setItemImage(7, 0);
    list.setItemText(7, 0, QStringLiteral("changed"));
    EXPECT_EQ(list.itemCount(), 50);
    EXPECT_EQ(list.itemData(7), 10007);
    EXPECT_EQ(list.itemImage(7), 1);
    EXPECT_EQ(list.itemText(7, 0), QStringLiteral("handed 7/0"));

    list.deleteAllItems();
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(list.insertItem(0, QStringLiteral("own again"), 2), 0);
    EXPECT_EQ(list.itemText(0, 0), QStringLiteral("own again"));
}

TEST_F(HandedRowsTest, KeepTheItemChangedSequenceAndStartWithoutStates) {
    list.setFocus();
    list.setItemState(3, Focused | Selected, Focused | Selected);
    handOver(1000);
    changes.clear();
    EXPECT_EQ(list.itemState(3), 0u) << "the old rows' states do not stay";
    list.setItemState(0, Focused | Selected, Focused | Selected);
    EXPECT_EQ(changes, (std::vector<ItemChange>{{0, 0, Focused | Selected}}));
    changes.clear();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(changes,
              (std::vector<ItemChange>{
                  {0, Focused | Selected, Focused}, {0, Focused, 0}, {1, 0, Focused | Selected}}));
    changes.clear();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(4));
    EXPECT_EQ(changes,
              (std::vector<ItemChange>{
                  {1, Focused | Selected, Focused}, {1, Focused, 0}, {4, 0, Focused | Selected}}));
}

} // namespace
} // namespace falbrix
