/*
 * Tests the report list as its users see it: rows and their states, the order of its change
 * notifications, keys, clicks, column widths and images. The fixture fills a list, records the
 * itemChanged signals in a vector and lets Qt's model tester watch the model, so most tests set a
 * state, clear the record, act and compare the exact sequence. A second fixture replaces the
 * list's own rows by a row source handed over whole, to check that texts are read only as needed
 * and that the notifications stay the same.
 */
#include "plugin/framework/image_list.h"
#include "plugin/framework/report_list.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace falbrix {

// Lies outside the unnamed namespace, next to the type, so that the comparison of two vectors
// finds it by argument-dependent lookup.
bool operator==(const ItemChange& a, const ItemChange& b) {
    return a.row == b.row && a.oldState == b.oldState && a.newState == b.newState;
}

// GoogleTest finds this by the same lookup and prints a change as "{row 2, 3 -> 1}" style text,
// not as raw bytes.
void PrintTo(const ItemChange& change, std::ostream* out) {
    *out << "{row " << change.row << ", " << change.oldState << " -> " << change.newState << "}";
}

namespace {

using namespace RowState;

class ReportListTest : public ::testing::Test {
protected:
    // The signal is connected only after the rows are in, so each test starts with an empty
    // record. Images run 0, 1, 2, 0 and so on, which other tests rely on.
    void SetUp() override {
        m_list.resize(300, 400);
        m_list.insertColumn(0, QStringLiteral("Treffer"), 20);
        for (int row = 0; row < 10; ++row)
            m_list.insertItem(row, QStringLiteral("row %1").arg(row), row % 3);
        m_list.show();
        QObject::connect(&m_list, &ReportList::itemChanged,
                         [this](const ItemChange& change) { m_changes.push_back(change); });
    }

    // In viewport coordinates, which is what a mouse event sent to the viewport needs.
    QPoint centreOf(int row) const {
        return m_list.visualRect(m_list.reportModel().index(row, 0)).center();
    }

    ReportList m_list{false};
    // Checks the model's signals and answers at each change and aborts on a contradiction. The
    // tester wants a non-const model, hence the cast. Declared after the list, it is destroyed
    // before it.
    QAbstractItemModelTester m_tester{const_cast<ReportModel*>(&m_list.reportModel()),
                                      QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::vector<ItemChange> m_changes;
};

TEST_F(ReportListTest, FillingAndEmptyingSendNoItemChange) {
    m_list.insertItem(3, QStringLiteral("inserted"), 1);
    m_list.deleteAllItems();
    EXPECT_TRUE(m_changes.empty());
    EXPECT_EQ(m_list.itemCount(), 0);
}

TEST_F(ReportListTest, FirstStateGivesOneNotification) {
    // The second argument holds the new bits and the third is the mask of bits to change, so
    // passing 0 with the same mask clears both.
    m_list.setItemState(0, Focused | Selected, Focused | Selected);
    EXPECT_EQ(m_changes, (std::vector<ItemChange>{{0, 0, Focused | Selected}}));
    EXPECT_EQ(m_list.itemState(0), Focused | Selected);
}

TEST_F(ReportListTest, KeyboardMoveGivesThreeNotificationsTheThirdOnTheNewRow) {
    m_list.setFocus();
    m_list.setItemState(2, Focused | Selected, Focused | Selected);
    m_changes.clear();
    QTest::keyClick(&m_list, Qt::Key_Down);
    // A row loses its states one at a time, selection before focus, while the next row gains both
    // in one step. Code that waits for the new row must therefore look at the third notification.
    const std::vector<ItemChange> expected{
        {2, Focused | Selected, Focused}, {2, Focused, 0}, {3, 0, Focused | Selected}};
    EXPECT_EQ(m_changes, expected);
    m_changes.clear();
    QTest::keyClick(&m_list, Qt::Key_Up);
    EXPECT_EQ(m_changes,
              (std::vector<ItemChange>{
                  {3, Focused | Selected, Focused}, {3, Focused, 0}, {2, 0, Focused | Selected}}));
}

TEST_F(ReportListTest, MouseMoveGivesTheSameSequenceThenTheClick) {
    m_list.setItemState(1, Focused | Selected, Focused | Selected);
    m_changes.clear();
    std::vector<int> clicks;
    QObject::connect(&m_list, &ReportList::rowClicked, [&](int row) {
        clicks.push_back(row);
        // Runs inside the click handler: the three changes must already be recorded when the click
        // is reported.
        EXPECT_EQ(m_changes.size(), 3u) << "the item changes come before the click";
    });
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, centreOf(5));
    EXPECT_EQ(m_changes,
              (std::vector<ItemChange>{
                  {1, Focused | Selected, Focused}, {1, Focused, 0}, {5, 0, Focused | Selected}}));
    EXPECT_EQ(clicks, std::vector<int>{5});
}

TEST_F(ReportListTest, ClickOnEmptySpaceReportsNoRow) {
    std::vector<int> clicks;
    QObject::connect(&m_list, &ReportList::rowClicked, [&](int row) { clicks.push_back(row); });
    // Ten rows end above this point, five pixels from the bottom of the viewport, so the click is
    // reported with -1 and not left out.
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {},
                      QPoint(10, m_list.viewport()->height() - 5));
    EXPECT_EQ(clicks, std::vector<int>{-1});
}

TEST_F(ReportListTest, StepBarMoveByProgramGivesTheDocumentedSequence) {
    // The hit stepping bar takes focus and selection off one row and gives both to the next.
    m_list.setItemState(4, Focused | Selected, Focused | Selected);
    m_changes.clear();
    // Clearing both bits with one call still gives two notifications, the same as when a key moves
    // the focus.
    m_list.setItemState(4, 0, Focused | Selected);
    m_list.setItemState(5, Focused | Selected, Focused | Selected);
    EXPECT_EQ(m_changes,
              (std::vector<ItemChange>{
                  {4, Focused | Selected, Focused}, {4, Focused, 0}, {5, 0, Focused | Selected}}));
}

TEST_F(ReportListTest, HandlerSeesTheReportedState) {
    m_list.setItemState(0, Focused | Selected, Focused | Selected);
    std::vector<unsigned> seen;
    QObject::connect(&m_list, &ReportList::itemChanged, [&](const ItemChange& change) {
        // Asks the list from inside the signal. If the state were stored only after the signal,
        // the last entry would still be 0.
        seen.push_back(m_list.itemState(change.row));
    });
    m_list.setFocus();
    QTest::keyClick(&m_list, Qt::Key_Down);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), Focused | Selected);
}

TEST_F(ReportListTest, StatesTravelWithTheirRowsWhenRowsAreInsertedAbove) {
    m_list.setItemState(4, Focused | Selected, Focused | Selected);
    m_list.insertItem(0, QStringLiteral("new first"), 0);
    m_changes.clear();
    // Row 4 became row 5 through the insertion above it. Clearing row 5 gives two notifications
    // only if the states moved along with the row.
    m_list.setItemState(5, 0, Focused | Selected);
    EXPECT_EQ(m_changes,
              (std::vector<ItemChange>{{5, Focused | Selected, Focused}, {5, Focused, 0}}));
}

TEST_F(ReportListTest, RowsKeepTextImageAndItemData) {
    m_list.setItemData(2, 40007);
    m_list.setItemText(2, 0, QStringLiteral("changed"));
    m_list.setItemImage(2, 1);
    EXPECT_EQ(m_list.itemData(2), 40007);
    EXPECT_EQ(m_list.itemText(2, 0), QStringLiteral("changed"));
    EXPECT_EQ(m_list.itemImage(2), 1);
    // Rows out of range are answered with neutral values: 0 for the data and -1 for the image.
    EXPECT_EQ(m_list.itemData(99), 0);
    EXPECT_EQ(m_list.itemImage(-1), -1);
    // The list has rows 0 to 9, so an index of 500 is cut to the end and the new row gets number
    // 10.
    EXPECT_EQ(m_list.insertItem(500, QStringLiteral("past the end"), 0), 10);
}

TEST_F(ReportListTest, ColumnsOnlyGrowAndStopAtTheLimit) {
    // The arguments are column, wanted width and limit, and the result is the width afterwards.
    // From 20 the column grows to 80, a wish for 40 leaves it there, and 480 is cut to 350.
    EXPECT_EQ(m_list.growColumn(0, 80, 350), 80);
    EXPECT_EQ(m_list.growColumn(0, 40, 350), 80) << "never narrows";
    EXPECT_EQ(m_list.growColumn(0, 8 * 60, 350), 350);
}

TEST_F(ReportListTest, SmallImagesShowByIndex) {
    ImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The only image has index 0, so row 0 can show it and row 1, which asks for image 1, gets
    // nothing.
    images.addMasked(red, Qt::white);
    m_list.setSmallImages(&images);
    EXPECT_TRUE(
        m_list.reportModel().data(m_list.reportModel().index(0, 0), Qt::DecorationRole).isValid());
    EXPECT_FALSE(
        m_list.reportModel().data(m_list.reportModel().index(1, 0), Qt::DecorationRole).isValid())
        << "image 1 is not in the list";
    // The image list is a local that ends before the fixture's list does, so its pointer is taken
    // back first.
    m_list.setSmallImages(nullptr);
}

TEST_F(ReportListTest, KeyDownComesBeforeTheListMoves) {
    m_list.setFocus();
    m_list.setItemState(0, Focused | Selected, Focused | Selected);
    m_changes.clear();
    std::vector<int> keys;
    QObject::connect(&m_list, &ReportList::keyDown, [&](int key) {
        keys.push_back(key);
        // Checked inside the handler, before the key has moved anything, so a listener can still
        // act on the old row.
        EXPECT_TRUE(m_changes.empty());
    });
    QTest::keyClick(&m_list, Qt::Key_Down);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Down});
}

TEST(ReportListKeys, ALetterTakenAwayWithTheFocusIsNotSearchedInTheRows) {
    QWidget window;
    auto* list = new ReportList(true, &window);
    auto* elsewhere = new QLineEdit(&window);
    elsewhere->move(0, 300);
    list->resize(200, 280);
    list->insertColumn(0, QStringLiteral("Wort"), 100);
    for (const char* word : {"apfel", "birne", "dattel", "erbse", "feige"})
        list->insertItem(list->itemCount(), QString::fromLatin1(word), 0);
    window.show();
    window.activateWindow();
    // Focus changes take effect only in an active window, and this test depends on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus();
    list->setItemState(0, Focused | Selected, Focused | Selected);
    QTest::keyClick(list, Qt::Key_E);
    EXPECT_EQ(list->itemState(3), Focused | Selected) << "a letter the list keeps finds a row";

    QObject::connect(list, &ReportList::keyDown, elsewhere, [&](int) { elsewhere->setFocus(); });
    list->setFocus();
    // Had the list searched its rows for this letter, it would have gone to birne in row 1. The
    // handler has moved the focus, so row 3 keeps both states.
    QTest::keyClick(list, Qt::Key_B);
    EXPECT_EQ(list->itemState(3), Focused | Selected) << "the letter went with the focus";
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    // The handler takes the focus on this key too, yet the step from row 3 to row 4 is still made.
    EXPECT_EQ(list->itemState(4), Focused | Selected) << "the other keys still move the list";
}

TEST_F(ReportListTest, FocusLossIsReported) {
    QWidget other;
    other.show();
    m_list.activateWindow();
    m_list.setFocus();
    QSignalSpy lost(&m_list, &ReportList::focusLost);
    other.activateWindow();
    other.setFocus();
    QTest::qWait(20);
    m_list.clearFocus();
    // Switching windows and clearing the focus can each report a loss, so the exact number is left
    // open.
    EXPECT_GE(lost.count(), 1);
}

// Rows handed over in one piece; counts how often the list asks for a text.
class CountingRows : public ReportRows {
public:
    // The list takes ownership of the rows, so the counter lives with the caller and is reached by
    // pointer. That also lets the const text() count.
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
    void handOver(int count) {
        m_list.setRows(std::make_unique<CountingRows>(count, &m_textReads));
    }
    // Paints the list as the screen would and answers the rows it said it draws.
    std::pair<int, int> paint() {
        // grab() draws at once and rowsShown arrives during it. The last report counts if there
        // are several, and a pair of -1 means there was none.
        m_shown.clear();
        m_list.grab();
        return m_shown.empty() ? std::pair<int, int>{-1, -1} : m_shown.back();
    }

    int m_textReads = 0;
    std::vector<std::pair<int, int>> m_shown;

    void SetUp() override {
        // The base fixture must fill and show the list first; the rows each test hands over come
        // later still.
        ReportListTest::SetUp();
        QObject::connect(&m_list, &ReportList::rowsShown,
                         [this](int first, int last) { m_shown.emplace_back(first, last); });
    }
};

TEST_F(HandedRowsTest, OnlyTheRowsDrawnAreReadAndReportedAsShown) {
    handOver(100000);
    EXPECT_LE(m_textReads, 2) << "handing over reads no text but what the model tester looks at";
    m_textReads = 0;
    EXPECT_EQ(m_list.itemCount(), 100000);
    const auto [first, last] = paint();
    EXPECT_EQ(first, 0);
    // Whole rows that fit the viewport. The last row drawn may differ from this by one either way,
    // for the row cut off at the bottom.
    const int visible =
        m_list.viewport()->height() / m_list.visualRect(m_list.reportModel().index(0, 0)).height();
    EXPECT_GE(last, visible - 1);
    EXPECT_LE(last, visible + 1);
    EXPECT_GT(m_textReads, 0);
    // Allows two reads for each row from 0 to last, far below the 100 000 that reading each row
    // once would cost.
    EXPECT_LE(m_textReads, 2 * (last + 1)) << "texts of rows not drawn were read";

    m_list.ensureVisible(60000);
    const auto [scrolledFirst, scrolledLast] = paint();
    EXPECT_LE(scrolledFirst, 60000);
    EXPECT_GE(scrolledLast, 60000);
    // The same number of rows is drawn deep in the list as at its top.
    EXPECT_EQ(scrolledLast - scrolledFirst, last - first);
}

TEST_F(HandedRowsTest, RowsAnswerFromTheHandedRowsAndRefuseEdits) {
    handOver(50);
    EXPECT_EQ(m_list.itemText(7, 0), QStringLiteral("handed 7/0"));
    EXPECT_EQ(m_list.itemImage(7), 1);
    EXPECT_EQ(m_list.itemData(7), 10007);
    EXPECT_EQ(m_list.itemText(50, 0), QString());
    EXPECT_EQ(m_list.itemImage(50), -1);
    EXPECT_EQ(m_list.itemData(-1), 0);

    // Handed rows are read-only: inserting answers -1, and the setters return without changing
    // anything.
    EXPECT_EQ(m_list.insertItem(0, QStringLiteral("own"), 0), -1);
    m_list.setItemData(7, 1);
    m_list.setItemImage(7, 0);
    m_list.setItemText(7, 0, QStringLiteral("changed"));
    EXPECT_EQ(m_list.itemCount(), 50);
    EXPECT_EQ(m_list.itemData(7), 10007);
    EXPECT_EQ(m_list.itemImage(7), 1);
    EXPECT_EQ(m_list.itemText(7, 0), QStringLiteral("handed 7/0"));

    // Emptying also lets go of the handed rows, so the list takes rows of its own again, starting
    // at 0.
    m_list.deleteAllItems();
    EXPECT_EQ(m_list.itemCount(), 0);
    EXPECT_EQ(m_list.insertItem(0, QStringLiteral("own again"), 2), 0);
    EXPECT_EQ(m_list.itemText(0, 0), QStringLiteral("own again"));
}

TEST_F(HandedRowsTest, KeepTheItemChangedSequenceAndStartWithoutStates) {
    m_list.setFocus();
    m_list.setItemState(3, Focused | Selected, Focused | Selected);
    handOver(1000);
    // Whatever the handover itself reports is not judged here, only what follows it.
    m_changes.clear();
    EXPECT_EQ(m_list.itemState(3), 0u) << "the old rows' states do not stay";
    m_list.setItemState(0, Focused | Selected, Focused | Selected);
    // A single entry: row 3, which held both states before the handover, is not reported as losing
    // them.
    EXPECT_EQ(m_changes, (std::vector<ItemChange>{{0, 0, Focused | Selected}}));
    m_changes.clear();
    QTest::keyClick(&m_list, Qt::Key_Down);
    EXPECT_EQ(m_changes,
              (std::vector<ItemChange>{
                  {0, Focused | Selected, Focused}, {0, Focused, 0}, {1, 0, Focused | Selected}}));
    m_changes.clear();
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, centreOf(4));
    EXPECT_EQ(m_changes,
              (std::vector<ItemChange>{
                  {1, Focused | Selected, Focused}, {1, Focused, 0}, {4, 0, Focused | Selected}}));
}

} // namespace
} // namespace falbrix
