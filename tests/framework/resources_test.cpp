/*
 * Looks up embedded bitmaps, icons and a menu by number and checks what comes back. The tests
 * share no state and can run in any order. Known numbers must give a picture of the right size or
 * a menu with the right command, while unknown ones must give a null image, icon or pointer. The
 * last test paints the pictures onto one sheet and saves it.
 */
#include "plugin/resources/menu_resources.h"
#include "plugin/resources/resources.h"
#include "tests/support/qt/screenshot.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace falbrix {
namespace {

struct PictureCase {
    int number;
    QSize size;
};

TEST(ResourcesTest, EveryNumberedPictureIsEmbeddedAtItsSize) {
    std::vector<PictureCase> bitmaps{{159, {339, 339}}, {530, {18, 18}}, {531, {18, 18}}};
    for (int number = 138; number <= 157; ++number)
        bitmaps.push_back({number, {16, 16}});
    for (const PictureCase& bitmap : bitmaps) {
        const QImage image = bitmapResource(bitmap.number);
        EXPECT_EQ(image.size(), bitmap.size) << bitmap.number;
    }
    for (int number : {128, 132, 133, 134, 135})
        EXPECT_FALSE(iconResource(number).isNull()) << number;
    // value(0) gives an invalid QSize for an empty list, so an icon without sizes fails here
    // instead of reading out of bounds.
    EXPECT_EQ(iconResource(128).availableSizes().value(0), QSize(32, 32));
}

TEST(ResourcesTest, UnknownNumbersGiveNothing) {
    EXPECT_TRUE(bitmapResource(158).isNull());
    EXPECT_TRUE(bitmapResource(128).isNull()) << "an icon number is not a bitmap";
    EXPECT_TRUE(iconResource(138).isNull());
    EXPECT_EQ(menuResource(125), nullptr);
}

TEST(ResourcesTest, Menu126HoldsOnePopupWithTheUnfoldCommand) {
    const MenuResource* menu = menuResource(126);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->popups.size(), 1u);
    EXPECT_EQ(menu->popups[0].text, QStringLiteral(" "));
    ASSERT_EQ(menu->popups[0].items.size(), 1u);
    EXPECT_EQ(menu->popups[0].items[0].command, 40004);
    EXPECT_EQ(menu->popups[0].items[0].text, QStringLiteral("aufblättern"));
}

TEST(ResourcesTest, TreeBitmapsKeepWhiteAroundThePicture) {
    for (int number = 138; number <= 157; ++number) {
        const QImage image = bitmapResource(number);
        if (number == 144 || number == 145)
            continue; // the folder on a green ground fills its square
        // The mask drops alpha, so the bottom left pixel is compared by colour alone.
        EXPECT_EQ(image.pixel(0, 15) & 0xFFFFFFu, 0xFFFFFFu) << number;
    }
}

// A contact sheet of every picture, four times enlarged, to look at.
TEST(ResourcesTest, SavesAContactSheet) {
    // Cells are 24 * 4 = 96 pixels square, ten across and three down; bitmap 159 goes below them
    // at y = 288.
    QImage sheet(24 * 4 * 10, 24 * 4 * 3 + 339, QImage::Format_ARGB32);
    sheet.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter painter(&sheet);
    int slot = 0;
    auto place = [&](const QImage& image) {
        // Slot 13, for example, is column 3 of row 1 and starts at (296, 104).
        const QPoint at((slot % 10) * 96 + 8, (slot / 10) * 96 + 8);
        painter.drawImage(QRect(at, image.size() * 4), image);
        ++slot;
    };
    for (int number = 138; number <= 157; ++number)
        place(bitmapResource(number));
    for (int number : {128, 132, 133, 134, 135})
        place(iconResource(number).pixmap(number == 128 ? 32 : 16).toImage());
    // These two take slots 25 and 26, still within the 30 cells.
    place(bitmapResource(531));
    place(bitmapResource(530));
    painter.drawImage(QPoint(0, 24 * 4 * 3), bitmapResource(159));
    painter.end();
    EXPECT_FALSE(test::saveImage(sheet, QStringLiteral("resources")).isEmpty());
}

} // namespace
} // namespace falbrix
