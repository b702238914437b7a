/*
 * Drives a TreeControl through its item handles and through real mouse events, then compares the
 * handles, rows, pictures and signals that come back. The tests share a fixture that gives each of
 * them a fresh, visible tree, with a model tester watching the model behind it. Sorted insertion
 * gets the closest look: it must ignore case, keep equal texts in order of arrival, and leave
 * handles and model rows in agreement.
 */
#include "plugin/framework/image_list.h"
#include "plugin/framework/tree_control.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace falbrix {
namespace {

class TreeControlTest : public ::testing::Test {
protected:
    // The tree gets a fixed size and is shown so that row rectangles, hit tests and clicks work on
    // a real layout.
    void SetUp() override {
        m_tree.resize(300, 300);
        m_tree.show();
    }

    // Reads the texts of one level in sibling order; a null parent stands for the top level, which
    // starts at rootItem() because there is no item to ask for a child.
    QStringList childTexts(TreeItem parent) const {
        QStringList texts;
        for (TreeItem item = parent ? m_tree.childItem(parent) : m_tree.rootItem(); item;
             item = m_tree.nextSiblingItem(item))
            texts << m_tree.itemText(item);
        return texts;
    }

    TreeItem add(TreeItem parent, const char* text,
                 InsertPosition position = InsertPosition::Last) {
        return m_tree.insertItem(parent, position, QString::fromUtf8(text), 12, 13, 0);
    }

    // Must stay declared before the tester, which takes the address of its model: members are
    // built in this order and destroyed in reverse.
    TreeControl m_tree;
    // treeModel() hands out a const reference and the tester wants a mutable pointer, hence the
    // cast. In Fatal mode an inconsistent model aborts the run at the change that caused it.
    QAbstractItemModelTester m_tester{const_cast<TreeModel*>(&m_tree.treeModel()),
                                      QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TreeControlTest, SortedInsertionIgnoresCaseAndKeepsEqualTextsInArrivalOrder) {
    // "apfel" and "Apfel" count as equal and so stay in order of arrival; a comparison by case
    // would put the capital first, and "banane" after "Zwetschge".
    const char* texts[] = {"Birne", "apfel", "Apfel", "Zwetschge", "banane", "10 Äpfel"};
    for (const char* text : texts)
        add(nullptr, text, InsertPosition::Sorted);
    EXPECT_EQ(childTexts(nullptr),
              (QStringList{"10 Äpfel", "apfel", "Apfel", "banane", "Birne", "Zwetschge"}));
}

TEST_F(TreeControlTest, LastAppendsAfterSortedItems) {
    TreeItem heading = add(nullptr, "A");
    add(heading, "c", InsertPosition::Sorted);
    add(heading, "a", InsertPosition::Sorted);
    // Last does not look for a sorted place: "b" goes behind "c", although it would sort before
    // it.
    add(heading, "b");
    EXPECT_EQ(childTexts(heading), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(m_tree.parentItem(m_tree.childItem(heading)), heading);
    EXPECT_EQ(m_tree.parentItem(heading), nullptr);
}

TEST_F(TreeControlTest, ItemsKeepDataAndIconPairs) {
    TreeItem item =
        m_tree.insertItem(nullptr, InsertPosition::Last, QStringLiteral("doc"), 16, 17, 4711, true);
    EXPECT_EQ(m_tree.itemData(item), 4711);
    EXPECT_EQ(m_tree.itemImage(item), 16);
    EXPECT_EQ(m_tree.itemSelectedImage(item), 17);
    EXPECT_TRUE(m_tree.treeModel().hasChildren(m_tree.treeModel().indexOf(item)))
        << "the children flag shows an expand button before any child exists";
    m_tree.setItemImage(item, 8, 9);
    EXPECT_EQ(m_tree.itemImage(item), 8);
    EXPECT_EQ(m_tree.itemSelectedImage(item), 9);
    // A null handle is allowed here and gives 0.
    EXPECT_EQ(m_tree.itemData(nullptr), 0);
}

TEST_F(TreeControlTest, HitTestCountsTheWholeRowAndNothingBelowTheItems) {
    // The buttons must be switched on, since x = 2 below is meant to fall on the expand button of
    // the first row.
    m_tree.setStyleBitsValue(TreeStyle::HasButtons | TreeStyle::HasLines | TreeStyle::LinesAtRoot);
    TreeItem first = add(nullptr, "first");
    // Gives the first item something to expand. It stays closed, so "second" is the next visible
    // row.
    add(first, "child");
    TreeItem second = add(nullptr, "second");
    const QRect firstRow = m_tree.visualRect(m_tree.treeModel().indexOf(first));
    const QRect secondRow = m_tree.visualRect(m_tree.treeModel().indexOf(second));
    EXPECT_EQ(m_tree.hitTest(firstRow.center()), first);
    EXPECT_EQ(m_tree.hitTest(QPoint(2, firstRow.center().y())), first) << "the expand button";
    EXPECT_EQ(m_tree.hitTest(QPoint(m_tree.viewport()->width() - 2, secondRow.center().y())),
              second)
        << "right of the label";
    EXPECT_EQ(m_tree.hitTest(QPoint(10, secondRow.bottom() + 40)), nullptr);
    EXPECT_EQ(m_tree.hitTest(QPoint(-5, firstRow.center().y())), nullptr);
}

TEST_F(TreeControlTest, SelectExpandEnsureVisibleAndDeleteAll) {
    TreeItem root = add(nullptr, "root");
    TreeItem middle = add(root, "middle");
    TreeItem leaf = add(middle, "leaf");
    m_tree.selectItem(middle);
    EXPECT_EQ(m_tree.selectedItem(), middle);
    // Selecting null clears the selection.
    m_tree.selectItem(nullptr);
    EXPECT_EQ(m_tree.selectedItem(), nullptr);

    m_tree.expandItem(root, ExpandAction::Expand);
    EXPECT_TRUE(m_tree.isItemExpanded(root));
    m_tree.expandItem(root, ExpandAction::Toggle);
    EXPECT_FALSE(m_tree.isItemExpanded(root));
    // The toggle above has just closed the root, so both ancestors of the leaf have to be opened
    // by this call.
    m_tree.ensureVisible(leaf);
    EXPECT_TRUE(m_tree.isItemExpanded(root));
    EXPECT_TRUE(m_tree.isItemExpanded(middle));

    // The handles root, middle and leaf must not be used after this.
    m_tree.deleteAllItems();
    EXPECT_EQ(m_tree.rootItem(), nullptr);
}

TEST_F(TreeControlTest, ClicksReportTheirPoint) {
    TreeItem item = add(nullptr, "item");
    // The spies have to exist before the clicks, as they record only what is emitted while they
    // are connected.
    QSignalSpy left(&m_tree, &TreeControl::clickedAt);
    QSignalSpy right(&m_tree, &TreeControl::rightClickedAt);
    const QPoint point = m_tree.visualRect(m_tree.treeModel().indexOf(item)).center();
    QTest::mouseClick(m_tree.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseClick(m_tree.viewport(), Qt::RightButton, {}, point);
    ASSERT_EQ(left.count(), 1);
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(left.first().first().toPoint(), point);
    // The reported point is in viewport coordinates and can go straight back into hitTest().
    EXPECT_EQ(m_tree.hitTest(right.first().first().toPoint()), item);
}

TEST_F(TreeControlTest, SelectedItemShowsItsSelectedIcon) {
    ImageList images(16, 16);
    // Image 0 becomes plain red and image 1 plain blue. White is the mask colour and occurs in
    // neither, so the centre pixel keeps its colour.
    for (QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        images.addMasked(image, Qt::white);
    }
    m_tree.setImageList(&images);
    TreeItem item = m_tree.insertItem(nullptr, InsertPosition::Last, QStringLiteral("x"), 0, 1, 0);
    const QModelIndex index = m_tree.treeModel().indexOf(item);
    // The item is not selected; the model offers both pictures at once under separate roles, and
    // choosing between them is left to the drawing.
    EXPECT_EQ(index.data(Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(8, 8),
              QColor(Qt::red));
    EXPECT_EQ(
        index.data(TreeModel::SelectedDecorationRole).value<QPixmap>().toImage().pixelColor(8, 8),
        QColor(Qt::blue));
    // The image list is a local and dies before the fixture's tree, so the tree has to let go of
    // it first.
    m_tree.setImageList(nullptr);
}

TEST_F(TreeControlTest, ManyItemsUnderOneParentKeepTheirRows) {
    TreeItem parent = add(nullptr, "parent");
    // 200 items share 17 texts, so most insertions meet equal ones. The order is by text, which
    // puts "10" between "1" and "2".
    for (int i = 0; i < 200; ++i)
        add(parent, QString::number(i % 17).toUtf8().constData(), InsertPosition::Sorted);
    int row = 0;
    for (TreeItem item = m_tree.childItem(parent); item; item = m_tree.nextSiblingItem(item), ++row)
        ASSERT_EQ(m_tree.treeModel().indexOf(item).row(), row);
    EXPECT_EQ(row, 200);
}

// Sorted items in any order of arrival end up as a stable sort of them puts them, with every
// row right; the orders are those a register's lines arrive in (reversed, two documents
// merged, a new line every few) and a shuffled one. The model tester checks every step.
TEST_F(TreeControlTest, SortedItemsArrivingInAnyOrderTakeTheirPlaces) {
    const auto line = [](int i) {
        return QStringLiteral("line %1").arg(i, 5, 10, QLatin1Char('0'));
    };
    std::vector<QString> shuffled;
    // 397 and 600 have no common factor, so each number from 0 to 599 turns up exactly once: 0,
    // 397, 194, 591 and so on.
    for (int i = 0; i < 600; ++i)
        shuffled.push_back(line((i * 397) % 600));
    const struct {
        const char* order;
        std::vector<QString> arrivals;
    } cases[] = {
        {"reversed",
         [&] {
             std::vector<QString> texts;
             // The test reads i before lowering it, so the body runs from 599 down to 0.
             for (int i = 600; i-- > 0;)
                 texts.push_back(line(i));
             return texts;
         }()},
        {"two documents merged",
         [&] {
             std::vector<QString> texts;
             for (int i = 0; i < 600; i += 2)
                 texts.push_back(line(i));
             for (int i = 1; i < 600; i += 2)
                 texts.push_back(line(i));
             return texts;
         }()},
        {"back and forth with equal texts",
         [&] {
             std::vector<QString> texts;
             for (int i = 0; i < 300; ++i) {
                 texts.push_back(line(i % 7 == 0 ? 0 : 600 - i));
                 texts.push_back(line(i).toUpper());
             }
             return texts;
         }()},
        {"shuffled", shuffled},
    };
    for (const auto& c : cases) {
        // The cases share the fixture's tree, so each one starts by emptying it.
        m_tree.deleteAllItems();
        TreeItem parent = add(nullptr, "heading");
        std::vector<std::pair<QString, ItemData>> expected;
        for (size_t i = 0; i < c.arrivals.size(); ++i) {
            // The arrival number is stored as item data, because equal texts could not otherwise
            // be told apart when their order is checked.
            m_tree.insertItem(parent, InsertPosition::Sorted, c.arrivals[i], 12, 13, ItemData(i));
            expected.emplace_back(c.arrivals[i], ItemData(i));
        }
        // The reference order uses the same comparison without case, and the stable sort keeps
        // equal texts as they arrived.
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        size_t row = 0;
        for (TreeItem item = m_tree.childItem(parent); item;
             item = m_tree.nextSiblingItem(item), ++row) {
            // Stops the test before a surplus item could read past the end of expected.
            ASSERT_LT(row, expected.size()) << c.order;
            EXPECT_EQ(m_tree.itemData(item), expected[row].second) << c.order << " row " << row;
            ASSERT_EQ(m_tree.treeModel().indexOf(item).row(), int(row)) << c.order;
            // The way back from row to item must lead to the same handle, so indexOf() and
            // itemOf() are checked against each other.
            ASSERT_EQ(m_tree.treeModel().itemOf(m_tree.treeModel().index(
                          int(row), 0, m_tree.treeModel().indexOf(parent))),
                      item)
                << c.order;
        }
        // Catches items missing at the end, which the loop alone would not notice.
        EXPECT_EQ(row, expected.size()) << c.order;
    }
}

} // namespace
} // namespace falbrix
