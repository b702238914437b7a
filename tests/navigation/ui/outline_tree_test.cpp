/*
 * Drives a shown outline tree with mouse events and paint requests and checks what it reports. The
 * fixture builds four items in two root branches, opens them, selects the first root item and then
 * takes a text snapshot. Drag tests send a press and hand-made moves, look at the running drag,
 * and only then release the button. Comparing with the snapshot afterwards shows that drops and
 * clicks left the items as they were.
 */
#include "plugin/navigation/ui/outline_tree.h"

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
    // One blank stands for each level, so an item moved to another depth changes the text:
    // Kapitel, two levels down, starts with two blanks. Selection and expansion are not recorded
    // and need checks of their own.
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
        m_tree.attachIcons(std::make_unique<NavigationIcons>());
        m_tree.resize(300, 300);
        m_root =
            m_tree.insertItem(nullptr, InsertPosition::Last, QStringLiteral("Sammlung"), 0, 1, 1);
        m_document = m_tree.insertItem(m_root, InsertPosition::Last, QStringLiteral("Handbuch"), 16,
                                       17, 2, true);
        m_entry = m_tree.insertItem(m_document, InsertPosition::Last, QStringLiteral("Kapitel"), 12,
                                    13, 3);
        m_other =
            m_tree.insertItem(nullptr, InsertPosition::Last, QStringLiteral("Register"), 8, 9, 4);
        for (unsigned bits : {TreeStyle::HasLines, TreeStyle::LinesAtRoot, TreeStyle::HasButtons})
            m_tree.setStyleBits(bits, true);
        // Cleared explicitly so that the style test can compare the whole value with exactly the
        // three bits set above.
        m_tree.setStyleBits(TreeStyle::EditLabels, false);
        // A row under a collapsed parent has an empty visualRect(), so both parents are opened for
        // pointOf() to find Handbuch and Kapitel.
        m_tree.expandItem(m_root, ExpandAction::Expand);
        m_tree.expandItem(m_document, ExpandAction::Expand);
        m_tree.show();
        m_tree.selectItem(m_root);
        m_before = describe(m_tree, m_tree.rootItem());
    }

    QPoint pointOf(TreeItem item) const {
        return m_tree.visualRect(m_tree.treeModel().indexOf(item)).center();
    }

    // Leaves the button down: the caller inspects the running drag and sends the release itself.
    // The pointer returns to the starting row before it goes to the target, which matters when the
    // target is empty space.
    void drag(Qt::MouseButton button, TreeItem from, const QPoint& to) {
        QTest::mousePress(m_tree.viewport(), button, {}, pointOf(from));
        moveWith(button, pointOf(from) + QPoint(12, 0)); // the drag starts on the same row
        moveWith(button, pointOf(from));
        moveWith(button, to);
    }

    // A move event has no button that caused it, only held ones, so the button goes into the
    // buttons argument. sendEvent() delivers at once, so the tree's state can be checked right
    // after the call.
    void moveWith(Qt::MouseButton button, const QPoint& point) {
        QMouseEvent move(QEvent::MouseMove, point, m_tree.viewport()->mapToGlobal(point),
                         Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(m_tree.viewport(), &move);
    }

    OutlineTree m_tree;
    // Declared after the tree, so it is built once the model exists and destroyed before it. Fatal
    // mode aborts the run as soon as the model breaks the rules for item models.
    QAbstractItemModelTester m_tester{const_cast<TreeModel*>(&m_tree.treeModel()),
                                      QAbstractItemModelTester::FailureReportingMode::Fatal};
    TreeItem m_root = nullptr, m_document = nullptr, m_entry = nullptr, m_other = nullptr;
    QStringList m_before;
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
    EXPECT_EQ(m_tree.styleBits(),
              unsigned(TreeStyle::HasLines | TreeStyle::LinesAtRoot | TreeStyle::HasButtons));
    EXPECT_TRUE(m_tree.rootIsDecorated());
    m_tree.setStyleBits(TreeStyle::LinesAtRoot, false);
    EXPECT_EQ(m_tree.styleBits(), unsigned(TreeStyle::HasLines | TreeStyle::HasButtons));
    EXPECT_FALSE(m_tree.rootIsDecorated());
    m_tree.setStyleBits(TreeStyle::EditLabels, true);
    EXPECT_NE(m_tree.editTriggers(), QAbstractItemView::NoEditTriggers);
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
    // The order must match the numbers in DragCase::target: 2, for example, picks Kapitel, a child
    // of the dragged Handbuch.
    const TreeItem targets[] = {m_root, m_document, m_entry, m_other};
    // The four rows leave the lower end of the tree free, so ten pixels above the edge the pointer
    // meets no item.
    const QPoint to = drop.target < 0 ? QPoint(20, m_tree.viewport()->height() - 10)
                                      : pointOf(targets[drop.target]);
    drag(drop.button, m_document, to);
    ASSERT_TRUE(m_tree.isDragging());
    EXPECT_EQ(m_tree.dragItem(), m_document);
    EXPECT_FALSE(m_tree.dragImage().isNull());
    if (drop.target >= 0) {
        EXPECT_EQ(m_tree.dropTarget(), targets[drop.target]);
        EXPECT_EQ(m_tree.lastDropTarget(), targets[drop.target]);
    } else {
        // drag() passed over Handbuch's own row last, so that is the highlight left behind.
        EXPECT_EQ(m_tree.dropTarget(), m_document) << "over empty space the last highlight stays";
    }
    QTest::mouseRelease(m_tree.viewport(), drop.button, {}, to);
    EXPECT_FALSE(m_tree.isDragging());
    EXPECT_TRUE(m_tree.dragImage().isNull());
    EXPECT_EQ(m_tree.dropTarget(), nullptr);
    EXPECT_EQ(describe(m_tree, m_tree.rootItem()), m_before);
    EXPECT_EQ(m_tree.selectedItem(), m_root) << "the drag did not sweep the selection along";
}

// The name becomes the last part of the test's name, so it must be unique and made of letters and
// digits.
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
    const QPoint empty(20, m_tree.viewport()->height() - 10);
    QTest::mousePress(m_tree.viewport(), Qt::LeftButton, {}, empty);
    // These 30 pixels are more than the 12 with which drag() starts a drag, so the empty starting
    // place, not too short a way, keeps one from starting.
    moveWith(Qt::LeftButton, empty + QPoint(0, -30));
    EXPECT_FALSE(m_tree.isDragging());
    QTest::mouseRelease(m_tree.viewport(), Qt::LeftButton, {}, empty + QPoint(0, -30));
    QSignalSpy clicks(&m_tree, &TreeControl::clickedAt);
    QTest::mouseClick(m_tree.viewport(), Qt::LeftButton, {}, pointOf(m_other));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(m_tree.isDragging());
    EXPECT_EQ(describe(m_tree, m_tree.rootItem()), m_before);
}

TEST_F(OutlineTreeTest, EitherButtonEndsADrag) {
    drag(Qt::LeftButton, m_entry, pointOf(m_other));
    ASSERT_TRUE(m_tree.isDragging());
    QTest::mouseRelease(m_tree.viewport(), Qt::RightButton, {}, pointOf(m_other));
    EXPECT_FALSE(m_tree.isDragging());
    EXPECT_EQ(m_tree.dropTarget(), nullptr);
}

TEST_F(OutlineTreeTest, RepaintingAPartCopiesOnlyThatPart) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_tree));
    const QRect part(10, 5, 40, 20);
    // repaint() paints before it returns, so the copied rectangle can be read without running the
    // event loop.
    m_tree.viewport()->repaint(part);
    EXPECT_EQ(m_tree.lastCopiedRect(), part);
    m_tree.viewport()->repaint();
    EXPECT_EQ(m_tree.lastCopiedRect(), m_tree.viewport()->rect());
}

TEST_F(OutlineTreeTest, OffScreenPaintingShowsTheItems) {
    const QImage shot = m_tree.viewport()->grab().toImage();
    const QRect row = m_tree.visualRect(m_tree.treeModel().indexOf(m_other));
    bool inked = false;
    // A pixel near the right edge of the same row serves as the background colour; the scan ends
    // at the first pixel that differs from it.
    for (int x = row.left(); x < row.right() && !inked; ++x)
        inked = shot.pixelColor(x, row.center().y()) !=
                shot.pixelColor(m_tree.viewport()->width() - 2, row.center().y());
    EXPECT_TRUE(inked) << "the row's icon or text reached the screen";
}

} // namespace
} // namespace falbrix
