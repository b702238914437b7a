#include "image_list.h"
#include "tree_control.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace falbrix {
namespace {

class TreeControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.resize(300, 300);
        tree.show();
    }

    QStringList childTexts(TreeItem parent) const {
        QStringList texts;
        for (TreeItem item = parent ? tree.childItem(parent) : tree.rootItem(); item;
             item = tree.nextSiblingItem(item))
            texts << tree.itemText(item);
        return texts;
    }

    TreeItem add(TreeItem parent, const char* text,
                 InsertPosition position = InsertPosition::Last) {
        return tree.insertItem(parent, position, QString::fromUtf8(text), 12, 13, 0);
    }

    TreeControl tree;
    QAbstractItemModelTester tester{const_cast<TreeModel*>(&tree.treeModel()),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TreeControlTest, SortedInsertionIgnoresCaseAndKeepsEqualTextsInArrivalOrder) {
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
    add(heading, "b");
    EXPECT_EQ(childTexts(heading), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(tree.parentItem(tree.childItem(heading)), heading);
    EXPECT_EQ(tree.parentItem(heading), nullptr);
}

TEST_F(TreeControlTest, ItemsKeepDataAndIconPairs) {
    TreeItem item =
        tree.insertItem(nullptr, InsertPosition::Last, QStringLiteral("doc"), 16, 17, 4711, true);
    EXPECT_EQ(tree.itemData(item), 4711);
    EXPECT_EQ(tree.itemImage(item), 16);
    EXPECT_EQ(tree.itemSelectedImage(item), 17);
    EXPECT_TRUE(tree.treeModel().hasChildren(tree.treeModel().indexOf(item)))
        << "the children flag shows an expand button before any child exists";
    tree.setItemImage(item, 8, 9);
    EXPECT_EQ(tree.itemImage(item), 8);
    EXPECT_EQ(tree.itemSelectedImage(item), 9);
    EXPECT_EQ(tree.itemData(nullptr), 0);
}

TEST_F(TreeControlTest, HitTestCountsTheWholeRowAndNothingBelowTheItems) {
    tree.setStyleBitsValue(TreeStyle::HasButtons | TreeStyle::HasLines | TreeStyle::LinesAtRoot);
    TreeItem first = add(nullptr, "first");
    add(first, "child");
    TreeItem second = add(nullptr, "second");
    const QRect firstRow = tree.visualRect(tree.treeModel().indexOf(first));
    const QRect secondRow = tree.visualRect(tree.treeModel().indexOf(second));
    EXPECT_EQ(tree.hitTest(firstRow.center()), first);
    EXPECT_EQ(tree.hitTest(QPoint(2, firstRow.center().y())), first) << "the expand button";
    EXPECT_EQ(tree.hitTest(QPoint(tree.viewport()->width() - 2, secondRow.center().y())), second)
        << "right of the label";
    EXPECT_EQ(tree.hitTest(QPoint(10, secondRow.bottom() + 40)), nullptr);
    EXPECT_EQ(tree.hitTest(QPoint(-5, firstRow.center().y())), nullptr);
}

TEST_F(TreeControlTest, SelectExpandEnsureVisibleAndDeleteAll) {
    TreeItem root = add(nullptr, "root");
    TreeItem middle = add(root, "middle");
    TreeItem leaf = add(middle, "leaf");
    tree.selectItem(middle);
    EXPECT_EQ(tree.selectedItem(), middle);
    tree.selectItem(nullptr);
    EXPECT_EQ(tree.selectedItem(), nullptr);

    tree.expandItem(root, ExpandAction::Expand);
    EXPECT_TRUE(tree.isItemExpanded(root));
    tree.expandItem(root, ExpandAction::Toggle);
    EXPECT_FALSE(tree.isItemExpanded(root));
    tree.ensureVisible(leaf);
    EXPECT_TRUE(tree.isItemExpanded(root));
    EXPECT_TRUE(tree.isItemExpanded(middle));

    tree.deleteAllItems();
    EXPECT_EQ(tree.rootItem(), nullptr);
}

TEST_F(TreeControlTest, ClicksReportTheirPoint) {
    TreeItem item = add(nullptr, "item");
    QSignalSpy left(&tree, &TreeControl::clickedAt);
    QSignalSpy right(&tree, &TreeControl::rightClickedAt);
    const QPoint point = tree.visualRect(tree.treeModel().indexOf(item)).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, point);
    ASSERT_EQ(left.count(), 1);
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(left.first().first().toPoint(), point);
    EXPECT_EQ(tree.hitTest(right.first().first().toPoint()), item);
}

TEST_F(TreeControlTest, SelectedItemShowsItsSelectedIcon) {
    ImageList images(16, 16);
    for (QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        images.addMasked(image, Qt::white);
    }
    tree.setImageList(&images);
    TreeItem item = tree.insertItem(nullptr, InsertPosition::Last, QStringLiteral("x"), 0, 1, 0);
    const QModelIndex index = tree.treeModel().indexOf(item);
    EXPECT_EQ(index.data(Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(8, 8),
              QColor(Qt::red));
    EXPECT_EQ(
        index.data(TreeModel::SelectedDecorationRole).value<QPixmap>().toImage().pixelColor(8, 8),
        QColor(Qt::blue));
    tree.setImageList(nullptr);
}

TEST_F(TreeControlTest, ManyItemsUnderOneParentKeepTheirRows) {
    TreeItem parent = add(nullptr, "parent");
    for (int i = 0; i < 200; ++i)
        add(parent, QString::number(i % 17).toUtf8().constData(), InsertPosition::Sorted);
    int row = 0;
    for (TreeItem item = tree.childItem(parent); item; item = tree.nextSiblingItem(item), ++row)
        ASSERT_EQ(tree.treeModel().indexOf(item).row(), row);
    EXPECT_EQ(row, 200);
}

} // namespace
} // namespace falbrix
