#include "outline_tree.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace falbrix {
namespace {

// The tree items as text, depth first, with their icon pairs and data.
QStringList describe(const OutlineTree& tree, TreeItem first, int depth = 0) {
    QStringList lines;
    for (TreeItem item = first; item; item = tree.nextSiblingItem(item)) {
        lines << QStringLiteral("%1%2 %3/%4 %5")
                     .arg(QString(depth, QLatin1Char(' ')), tree.itemText(item))
                     .arg(tree.itemImage(item))
                     .arg(tree.itemSelectedImage(item))
                     .arg(tree.itemData(item));
        lines << describe(tree, tree.childItem(item), depth + 1);
    }
    return lines;
}

class OutlineTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.attachIcons(std::make_unique<NavigationIcons>());
        tree.resize(300, 300);
        root = tree.insertItem(nullptr, InsertPosition::Last, QStringLiteral("Sammlung"), 0, 1, 1);
        document = tree.insertItem(root, InsertPosition::Last, QStringLiteral("Handbuch"), 16, 17,
                                   2, true);
        entry =
            tree.insertItem(document, InsertPosition::Last, QStringLiteral("Kapitel"), 12, 13, 3);
        other = tree.insertItem(nullptr, InsertPosition::Last, QStringLiteral("Register"), 8, 9, 4);
        for (unsigned bits : {TreeStyle::HasLines, TreeStyle::LinesAtRoot, TreeStyle::HasButtons})
            tree.setStyleBits(bits, true);
        tree.setStyleBits(TreeStyle::EditLabels, false);
        tree.expandItem(root, ExpandAction::Expand);
        tree.expandItem(document, ExpandAction::Expand);
        tree.show();
        tree.selectItem(root);
        before = describe(tree, tree.rootItem());
    }

    QPoint pointOf(TreeItem item) const {
        return tree.visualRect(tree.treeModel().indexOf(item)).center();
    }

    void drag(Qt::MouseButton button, TreeItem from, const QPoint& to) {
        QTest::mousePress(tree.viewport(), button, {}, pointOf(from));
        moveWith(button, pointOf(from) + QPoint(12, 0)); // the drag starts on the same row
        moveWith(button, pointOf(from));
        moveWith(button, to);
    }

    void moveWith(Qt::MouseButton button, const QPoint& point) {
        QMouseEvent move(QEvent::MouseMove, point, tree.viewport()->mapToGlobal(point),
                         Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &move);
    }

    OutlineTree tree;
    QAbstractItemModelTester tester{const_cast<TreeModel*>(&tree.treeModel()),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
    TreeItem root = nullptr, document = nullptr, entry = nullptr, other = nullptr;
    QStringList before;
};

TEST_F(OutlineTreeTest, NavigationIconsHoldTheTwentyBitmapsWithWhiteTransparent) {
    NavigationIcons icons;
    ASSERT_EQ(icons.count(), 20);
    for (int image = 0; image < icons.count(); ++image) {
        const QImage picture = icons.pixmap(image).toImage();
        ASSERT_EQ(picture.size(), QSize(16, 16)) << image;
        EXPECT_EQ(picture.pixelColor(0, 15).alpha(), 0) << "corner of image " << image;
    }
    EXPECT_NE(icons.pixmap(0).toImage(), icons.pixmap(1).toImage())
        << "the selected variant differs";
}

TEST_F(OutlineTreeTest, StyleBitsAreClearedAndSetOneByOne) {
    EXPECT_EQ(tree.styleBits(),
              unsigned(TreeStyle::HasLines | TreeStyle::LinesAtRoot | TreeStyle::HasButtons));
    EXPECT_TRUE(tree.rootIsDecorated());
    tree.setStyleBits(TreeStyle::LinesAtRoot, false);
    EXPECT_EQ(tree.styleBits(), unsigned(TreeStyle::HasLines | TreeStyle::HasButtons));
    EXPECT_FALSE(tree.rootIsDecorated());
    tree.setStyleBits(TreeStyle::EditLabels, true);
    EXPECT_NE(tree.editTriggers(), QAbstractItemView::NoEditTriggers);
}

struct DragCase {
    const char* name;
    Qt::MouseButton button;
    int target; // 0 root, 1 document, 2 entry, 3 other, -1 empty space
};

class OutlineTreeDragTest : public OutlineTreeTest,
                            public ::testing::WithParamInterface<DragCase> {};

TEST_P(OutlineTreeDragTest, DropLeavesTheTreeUnchangedAndClearsTheHighlight) {
    const DragCase& drop = GetParam();
    const TreeItem targets[] = {root, document, entry, other};
    const QPoint to = drop.target < 0 ? QPoint(20, tree.viewport()->height() - 10)
                                      : pointOf(targets[drop.target]);
    drag(drop.button, document, to);
    ASSERT_TRUE(tree.isDragging());
    EXPECT_EQ(tree.dragItem(), document);
    EXPECT_FALSE(tree.dragImage().isNull());
    if (drop.target >= 0) {
        EXPECT_EQ(tree.dropTarget(), targets[drop.target]);
        EXPECT_EQ(tree.lastDropTarget(), targets[drop.target]);
    } else {
        EXPECT_EQ(tree.dropTarget(), document) << "over empty space the last highlight stays";
    }
    QTest::mouseRelease(tree.viewport(), drop.button, {}, to);
    EXPECT_FALSE(tree.isDragging());
    EXPECT_TRUE(tree.dragImage().isNull());
    EXPECT_EQ(tree.dropTarget(), nullptr);
    EXPECT_EQ(describe(tree, tree.rootItem()), before);
    EXPECT_EQ(tree.selectedItem(), root) << "the drag did not sweep the selection along";
}

INSTANTIATE_TEST_SUITE_P(Drops, OutlineTreeDragTest,
                         ::testing::Values(DragCase{"LeftOnOther", Qt::LeftButton, 3},
                                           DragCase{"LeftOnItself", Qt::LeftButton, 1},
                                           DragCase{"LeftOnDescendant", Qt::LeftButton, 2},
                                           DragCase{"LeftOnParent", Qt::LeftButton, 0},
                                           DragCase{"LeftOnEmptySpace", Qt::LeftButton, -1},
                                           DragCase{"RightOnOther", Qt::RightButton, 3},
                                           DragCase{"RightOnEmptySpace", Qt::RightButton, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutlineTreeTest, NoDragStartsOverEmptySpaceAndAPlainReleaseOnlyClicks) {
    const QPoint empty(20, tree.viewport()->height() - 10);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, empty);
    moveWith(Qt::LeftButton, empty + QPoint(0, -30));
    EXPECT_FALSE(tree.isDragging());
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, empty + QPoint(0, -30));
    QSignalSpy clicks(&tree, &TreeControl::clickedAt);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, pointOf(other));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(tree.isDragging());
    EXPECT_EQ(describe(tree, tree.rootItem()), before);
}

TEST_F(OutlineTreeTest, EitherButtonEndsADrag) {
    drag(Qt::LeftButton, entry, pointOf(other));
    ASSERT_TRUE(tree.isDragging());
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, pointOf(other));
    EXPECT_FALSE(tree.isDragging());
    EXPECT_EQ(tree.dropTarget(), nullptr);
}

TEST_F(OutlineTreeTest, RepaintingAPartCopiesOnlyThatPart) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QRect part(10, 5, 40, 20);
    tree.viewport()->repaint(part);
    EXPECT_EQ(tree.lastCopiedRect(), part);
    tree.viewport()->repaint();
    EXPECT_EQ(tree.lastCopiedRect(), tree.viewport()->rect());
}

TEST_F(OutlineTreeTest, OffScreenPaintingShowsTheItems) {
    const QImage shot = tree.viewport()->grab().toImage();
    const QRect row = tree.visualRect(tree.treeModel().indexOf(other));
    bool inked = false;
    for (int x = row.left(); x < row.right() && !inked; ++x)
        inked = shot.pixelColor(x, row.center().y()) !=
                shot.pixelColor(tree.viewport()->width() - 2, row.center().y());
    EXPECT_TRUE(inked) << "the row's icon or text reached the screen";
}

} // namespace
} // namespace falbrix
