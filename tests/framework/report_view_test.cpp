// The report list's view: rows placed by arithmetic, what it asks of its model, and how keys,
// clicks and taller rows move through 100 000 rows.
#include "plugin/framework/report_list.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace falbrix {
namespace {

using namespace RowState;
constexpr unsigned kBoth = Focused | Selected;
// Large enough that any step which visits each row once stands out clearly against the limits
// checked below.
constexpr int kManyRows = 100000;

// Works out each answer from the row number and stores only the count, so a list of any length
// costs nothing to set up.
class NumberedRows : public ReportRows {
public:
    explicit NumberedRows(int count) : m_count(count) {}
    int count() const override { return m_count; }
    QString text(int row, int column) const override {
        return QStringLiteral("row %1/%2").arg(row).arg(column);
    }
    int image(int) const override { return -1; }
    ItemData data(int row) const override { return row; }

private:
    int m_count;
};

// Makes one row as high as three.
class TallRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // -1 matches no row. Changing this does not tell the view anything, so a test must also set
    // the text of the rows affected to have them measured again.
    int tallRow = -1;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (index.row() == tallRow)
            size.setHeight(3 * size.height());
        return size;
    }
};

class ReportViewTest : public ::testing::Test {
protected:
    // The list belongs to the window, which deletes it. The window has to be active before
    // setFocus, or the keys sent later would meet a list without focus.
    void SetUp() override {
        m_window.resize(400, 480);
        m_list = new ReportList(true, &m_window);
        m_list->setGeometry(0, 0, 300, 400);
        m_list->insertColumn(0, QStringLiteral("Treffer"), 150);
        m_list->setRows(std::make_unique<NumberedRows>(kManyRows));
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_list->setFocus();
    }

    // Measures the row at the top of the view, which the scroll bar's value names.
    int rowHeight() const { return place(m_list->verticalScrollBar()->value()).height(); }
    QRect place(int row) const { return m_list->visualRect(m_list->reportModel().index(row, 0)); }
    int currentRow() const { return m_list->currentIndex().row(); }
    // The scroll bar counts rows, not pixels, so its value is the number of the first row in view.
    int topRow() const { return m_list->verticalScrollBar()->value(); }
    // Setting the state alone does not promise that the row is in view, so it is scrolled there
    // too.
    void select(int row) {
        m_list->setItemState(row, kBoth, kBoth);
        m_list->ensureVisible(row);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(m_list, key, modifiers);
    }

    QWidget m_window;
    ReportList* m_list = nullptr;
};

// A model of many rows that counts what a view asks of it.
class CountingModel : public QAbstractTableModel {
public:
    // A valid parent has no children: the model is a flat table, not a tree.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kManyRows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 2;
    }
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        // Making an index counts as a question too, so a loop that only creates indexes for all
        // rows is caught as well.
        ++asked;
        return QAbstractTableModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        ++asked;
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("row %1").arg(index.row()))
                                       : QVariant();
    }
    void refill() {
        // A reset makes the attached view drop what it worked out before, so each measurement
        // starts afresh.
        beginResetModel();
        endResetModel();
    }
    // Mutable because the model functions that count are const.
    mutable int asked = 0;
};

TEST(ReportViewModel, RowsAreLaidOutAndDrawnAtTheCostOfTheRowsInView) {
    CountingModel model;
    ReportView view;
    view.setModel(&model);
    view.resize(300, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const int rowsInView = view.viewport()->height() / view.visualRect(model.index(0, 0)).height();
    // Every step a view takes with a cell (its index, text, states) counts; a view that visits
    // each of the 100 000 rows once asks 100 000 times at least.
    const std::vector<std::pair<const char*, int>> places{
        {"first screen", 0}, {"middle", 60000}, {"end", kManyRows - 1}};
    for (const auto& [name, row] : places) {
        SCOPED_TRACE(name);
        model.refill();
        // Set back after the reset, so only the scrolling and drawing that follow are counted.
        model.asked = 0;
        view.scrollTo(model.index(row, 0), QAbstractItemView::PositionAtCenter);
        view.grab();
        // Guards the limit below: a view that drew nothing would pass it without effort.
        EXPECT_GT(model.asked, 0);
        // The limit grows with the rows in view and not with the model: with 20 rows in view it is
        // 40 * 22 = 880 questions, against 100 000 for one pass through the rows.
        EXPECT_LT(model.asked, 40 * (rowsInView + 2));
    }
}

TEST_F(ReportViewTest, KeysMoveByRowsAndPagesAndScrollTheRowIntoView) {
    const int height = rowHeight();
    // Page down counts whole rows only, page up rounds up. With a viewport of 370 and rows of 17
    // pixels, page is 21 and pageUp is 22.
    const int page = m_list->viewport()->height() / height;
    const int pageUp = (m_list->viewport()->height() + height - 1) / height;
    struct Case {
        int from;
        Qt::Key key;
        int to;
        int top; // -1: stays where it was
    };
    // The cases share one list, so each starts from the scroll position the one before left, moved
    // only as far as select() needs. With a page of 21, page down from row 0 goes to row 21 and
    // puts row 1 on top, since rows 1 to 21 fill the view. Steps past either end stop at row 0 or
    // at the last row.
    const std::vector<Case> cases{
        {0, Qt::Key_Up, 0, 0},
        {5, Qt::Key_Down, 6, -1},
        {0, Qt::Key_PageDown, page, 1}, // the row that ends the page at the bottom
        {2 * page, Qt::Key_PageUp, 2 * page - pageUp, 2 * page - pageUp},
        {3, Qt::Key_PageUp, 0, 0},
        {kManyRows - 3, Qt::Key_PageDown, kManyRows - 1, kManyRows - page},
        {40000, Qt::Key_End, kManyRows - 1, kManyRows - page},
        {kManyRows - 1, Qt::Key_Down, kManyRows - 1, kManyRows - page},
        {40000, Qt::Key_Home, 0, 0},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(testing::Message() << "from " << step.from << " key " << step.key);
        select(step.from);
        // Read after select(), so that only the scrolling caused by the key is compared.
        const int before = topRow();
        press(step.key);
        EXPECT_EQ(currentRow(), step.to);
        EXPECT_EQ(m_list->itemState(step.to), kBoth);
        EXPECT_EQ(topRow(), step.top < 0 ? before : step.top);
        const QRect shown = place(step.to);
        EXPECT_GE(shown.top(), 0);
        // The row must lie wholly inside the viewport; a row cut off at the bottom would fail
        // here.
        EXPECT_LE(shown.bottom(), m_list->viewport()->height() - 1);
    }
}

TEST_F(ReportViewTest, ClicksPickTheRowUnderThePointerAndNoneOutsideTheView) {
    select(10);
    const QRect row12 = place(12);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, row12.center());
    EXPECT_EQ(currentRow(), 12);
    // A row reaches only as far as its columns do, so the free space beside them belongs to no
    // row.
    EXPECT_EQ(m_list->hitTest(QPoint(row12.right() + 5, row12.center().y())), -1)
        << "right of the column is no row";

    // A press below the viewport, where rows out of view lie, leaves the list as it is.
    const QPoint below(10, m_list->viewport()->height() + 4);
    // Rows are placed by arithmetic, so a point outside the viewport still names a row. That makes
    // the next two checks meaningful: the mouse handlers themselves must turn such a press away.
    ASSERT_GE(m_list->hitTest(below), 0);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(currentRow(), 12);
    QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(currentRow(), 12);
}

TEST_F(ReportViewTest, ShiftEndAndShiftHomeSelectThroughRowsFarOutOfView) {
    // Both ways of finding row positions have to give the same selection.
    for (bool uniform : {true, false}) {
        SCOPED_TRACE(uniform ? "uniform rows" : "rows by their own heights");
        // Made anew in each round and destroyed at its end, before the window that is its parent.
        auto extended = std::make_unique<ReportList>(false, &m_window);
        extended->setUniformRowHeights(uniform);
        extended->setGeometry(0, 0, 300, 400);
        extended->insertColumn(0, QStringLiteral("Treffer"), 150);
        extended->setRows(std::make_unique<NumberedRows>(kManyRows));
        extended->show();
        extended->setFocus();
        const QRect row2 = extended->visualRect(extended->reportModel().index(2, 0));
        // The plain click selects row 2 and fixes the start of the range that Shift then extends.
        QTest::mouseClick(extended->viewport(), Qt::LeftButton, {}, row2.center());
        QTest::keyClick(extended.get(), Qt::Key_End, Qt::ShiftModifier);
        // Samples both ends and a middle row that was never in view; a selection built only from
        // drawn rows would miss row 50000. Row 1 lies before the start and must stay unselected.
        for (int row : {2, 3, 50000, kManyRows - 1})
            EXPECT_TRUE(extended->itemState(row) & Selected) << row;
        EXPECT_FALSE(extended->itemState(1) & Selected);
        // And from the end up to the first row.
        const int nearTheEnd = kManyRows - 3;
        // Asked only now, because Shift+End has scrolled this row into view. The plain click on it
        // drops the old selection and starts a new range.
        const QRect place = extended->visualRect(extended->reportModel().index(nearTheEnd, 0));
        QTest::mouseClick(extended->viewport(), Qt::LeftButton, {}, place.center());
        QTest::keyClick(extended.get(), Qt::Key_Home, Qt::ShiftModifier);
        for (int row : {0, 1, 50000, nearTheEnd})
            EXPECT_TRUE(extended->itemState(row) & Selected) << row;
        // The row just below the new start was selected by the first range, so this also shows
        // that the click cleared it.
        EXPECT_FALSE(extended->itemState(nearTheEnd + 1) & Selected);
    }
}

TEST_F(ReportViewTest, LeftAndRightScrollSidewaysAndGoOnToTheWindowWhenTheyCannot) {
    // Wider than the list, which gives the horizontal scroll bar a range to move in.
    m_list->setColumnWidth(0, 900);
    select(4);
    QScrollBar* across = m_list->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    // The events are built by hand so that isAccepted() can be read after delivery, which
    // QTest::keyClick does not allow.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(m_list, &right);
    EXPECT_TRUE(right.isAccepted());
    EXPECT_GT(across->value(), 0);
    EXPECT_EQ(m_list->header()->offset(), across->value()) << "the heading scrolls along";
    EXPECT_EQ(currentRow(), 4);

    // At its end the bar cannot move right any more, so the key must be left unaccepted for the
    // parent to get it.
    across->setValue(across->maximum());
    QKeyEvent atTheEnd(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(m_list, &atTheEnd);
    EXPECT_FALSE(atTheEnd.isAccepted()) << "nothing to scroll: the key is not the list's";
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(m_list, &left);
    // The same position still takes the opposite key, because there is room to scroll back.
    EXPECT_TRUE(left.isAccepted());
    EXPECT_LT(across->value(), across->maximum());
}

TEST(ReportViewTyping, TheSameLetterStepsThroughTheRowsThatStartWithIt) {
    QWidget window;
    auto* list = new ReportList(true, &window);
    list->resize(200, 280);
    list->insertColumn(0, QStringLiteral("Wort"), 100);
    for (const char* word : {"apfel", "birne", "banane", "dattel", "beere"})
        list->insertItem(list->itemCount(), QString::fromLatin1(word), -1);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus();
    list->setItemState(0, kBoth, kBoth);
    std::vector<int> rows;
    // From apfel, the rows with b are 1, 2 and 4, and the fourth press comes round to 1. The quick
    // repeats must not be read as a search for "bb".
    for (int typed = 0; typed < 4; ++typed) {
        QTest::keyClick(list, Qt::Key_B);
        rows.push_back(list->currentIndex().row());
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 4, 1})) << "and round to the first again";
    // Waits until typed letters no longer belong together. Otherwise "be" would be added to the
    // letters already typed and find nothing.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClicks(list, QStringLiteral("be"));
    EXPECT_EQ(list->currentIndex().row(), 4) << "letters typed in a row find a row by them all";
}

TEST_F(ReportViewTest, TheHeadingsHandleFitsTheColumnToTheRowsAroundTheView) {
    m_list->setColumnWidth(0, 20);
    select(50000);
    QHeaderView* heading = m_list->header();
    // The section is 20 pixels wide, so offset 19 is its last pixel, on the handle between the
    // headings.
    QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {},
                       QPoint(heading->sectionViewportPosition(0) + 19, heading->height() / 2));
    // The text of a row in view, longer than that of the first rows. A fit that measured only the
    // top of the list would come out too narrow.
    const int widest = m_list->fontMetrics().horizontalAdvance(QStringLiteral("row 50000/0"));
    EXPECT_GT(m_list->columnWidth(0), widest);
    // The heading's own text must fit as well, even if the rows are narrower.
    EXPECT_GE(m_list->columnWidth(0), heading->sectionSizeHint(0));
}

TEST_F(ReportViewTest, ASelectedRowIsColouredAcrossItsColumnsAndOnlyThere) {
    // The columns now take 150 + 60 = 210 of the list's 300 pixels, which leaves a strip on the
    // right for the last check.
    m_list->insertColumn(1, QStringLiteral("Seite"), 60);
    select(3);
    m_list->clearFocus(); // no focus frame over the row's colours
    const QImage picture = m_list->viewport()->grab().toImage();
    const QRect first = m_list->visualRect(m_list->reportModel().index(3, 0));
    const QRect second = m_list->visualRect(m_list->reportModel().index(3, 1));
    const int row3 = first.center().y();
    const int row4 = place(4).center().y();
    // Two pixels in from the right edge, clear of the text, which starts at the left.
    const QColor selected = picture.pixelColor(second.right() - 2, row3);
    const QColor highlight = m_list->palette().color(QPalette::Active, QPalette::Highlight);
    // Only the hue is compared, with some room, because a style may draw the highlight lighter or
    // darker than the palette has it.
    EXPECT_LT(std::abs(selected.hue() - highlight.hue()), 5) << "the highlight's colour";
    EXPECT_EQ(picture.pixelColor(first.right() - 2, row3), selected);
    EXPECT_NE(picture.pixelColor(second.right() - 2, row4), selected);
    const int beyond = second.right() + 20;
    // Row 4 is not selected, so equal pixels mean that the colour of row 3 stops at its last
    // column.
    EXPECT_EQ(picture.pixelColor(beyond, row3), picture.pixelColor(beyond, row4))
        << "right of the last column the row is not coloured";
}

TEST(ReportViewHeights, RowsAsHighAsTheirDelegateMakesThemLieOneBelowTheOther) {
    QWidget window;
    auto* list = new ReportList(true, &window);
    list->setGeometry(0, 0, 300, 400);
    list->insertColumn(0, QStringLiteral("Treffer"), 150);
    for (int row = 0; row < 300; ++row)
        list->insertItem(row, QStringLiteral("row %1").arg(row), -1);
    auto* delegate = new TallRowDelegate(list);
    delegate->tallRow = 3;
    list->setItemDelegate(delegate);
    // With uniform heights the delegate's tall row would not be measured by itself, and this test
    // is about rows that differ.
    list->setUniformRowHeights(false);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto place = [&](int row) { return list->visualRect(list->reportModel().index(row, 0)); };
    std::pair<int, int> shown{-1, -1};
    QObject::connect(list, &ReportList::rowsShown, [&](int first, int last) {
        shown = {first, last};
    });
    // Draws at once, so that rowsShown has filled the pair before it is read.
    list->viewport()->repaint();

    const int height = place(2).height();
    const int viewHeight = list->viewport()->height();
    EXPECT_EQ(place(3).height(), 3 * height);
    EXPECT_EQ(place(4).top(), place(3).bottom() + 1);
    EXPECT_EQ(list->hitTest(QPoint(10, place(3).bottom() - 1)), 3);
    EXPECT_EQ(list->hitTest(QPoint(10, place(4).top())), 4);
    // With a view of 380 and rows of 17 pixels, the last pixel would fall in row 379 / 17 = 22.
    // The tall row uses up two more places, so the last row drawn is 20.
    EXPECT_EQ(shown, std::make_pair(0, (viewHeight - 1) / height - 2))
        << "the tall row takes the room of three";

    // PageDown goes down a page of the rows' own heights.
    const int page = viewHeight / height;
    delegate->tallRow = 5;
    // Both the row that was tall and the one that now is must be touched, since a change of text
    // is what has their heights measured again.
    list->setItemText(3, 0, QStringLiteral("row 3"));
    list->setItemText(5, 0, QStringLiteral("row 5"));
    EXPECT_EQ(place(3).height(), height);
    EXPECT_EQ(place(5).height(), 3 * height);
    list->setFocus();
    list->setItemState(0, kBoth, kBoth);
    QTest::keyClick(list, Qt::Key_PageDown);
    // Two rows short of a page, because row 5 lies within it and takes the place of three.
    EXPECT_EQ(list->currentIndex().row(), page - 2);

    // The scroll bar ends where the last rows fill the view, measured again as they change.
    delegate->tallRow = 299;
    list->setItemText(5, 0, QStringLiteral("row 5"));
    list->setItemText(299, 0, QStringLiteral("row 299"));
    QTest::keyClick(list, Qt::Key_End);
    // The last row counts as three, so page - 2 rows fill the view at the end. With a page of 22
    // that is 20 rows, and the bar ends at 280.
    EXPECT_EQ(list->verticalScrollBar()->value(), 300 - (page - 2));
}

// Uniform heights are not switched on here, so this also shows that they are what a new list uses.
TEST(ReportViewHeights, TheFirstRowGivesEveryRowItsHeightAlsoWhenItChanges) {
    ReportList list(true);
    list.resize(300, 400);
    list.insertColumn(0, QStringLiteral("Treffer"), 150);
    for (int row = 0; row < 50; ++row)
        list.insertItem(row, QStringLiteral("row %1").arg(row), -1);
    auto* delegate = new TallRowDelegate(&list);
    list.setItemDelegate(delegate);
    list.show();
    auto height = [&](int row) {
        return list.visualRect(list.reportModel().index(row, 0)).height();
    };
    // Taken from row 7 and not row 0, to show later that a row the delegate leaves alone follows
    // the first one.
    const int oneLine = height(7);
    delegate->tallRow = 0;
    // Touching row 0 is enough: its new height is taken over for all the rows.
    list.setItemText(0, 0, QStringLiteral("row 0"));
    EXPECT_EQ(height(7), 3 * oneLine);
    // The page step is in rows too, so rows three times as high make it about a third as large.
    EXPECT_EQ(list.verticalScrollBar()->pageStep(), list.viewport()->height() / (3 * oneLine));
}

} // namespace
} // namespace falbrix
