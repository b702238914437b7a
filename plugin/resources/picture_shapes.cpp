/*
 * Paints the numbered pictures from plain shapes, without reading image files. drawPicture maps a
 * number to one function, which makes a fresh canvas, opens an antialiasing painter on it and
 * draws, in part through small shape helpers. The helpers share that painter and leave their pen
 * and brush behind, so each sets what it needs first. Later shapes cover earlier ones, so the
 * order of the calls is part of the picture.
 */
#include "plugin/resources/picture_shapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace falbrix {
namespace {

const QColor kYellow(0xF4, 0xC4, 0x30);
const QColor kYellowEdge(0xB0, 0x80, 0x10);
const QColor kYellowDark(0x8A, 0x5A, 0x00);
const QColor kGreen(0x43, 0xA0, 0x47);
const QColor kGreenLight(0xC8, 0xE6, 0xC9);
const QColor kPaper(0xF6, 0xF8, 0xFB); // never pure white: white is the transparent colour
const QColor kPaperSelected(0xD6, 0xE4, 0xF8);
const QColor kPaperEdge(0x6E, 0x78, 0x86);
const QColor kSelectedEdge(0x2A, 0x5D, 0xB0);
const QColor kInk(0x5A, 0x66, 0x78);
const QColor kPdfRed(0xD3, 0x2F, 0x2F);
const QColor kBlue(0x1E, 0x66, 0xC8);

QImage canvas(int width, int height, const QColor& background) {
    // A QImage made from a size starts with undefined pixels, so the fill is needed even for a
    // transparent background.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(background);
    return image;
}

// A 16 x 16 tree bitmap, drawn on white.
QImage treeCanvas() {
    return canvas(16, 16, Qt::white);
}

// Covers nearly the whole tile, so it has to be painted before the shape that stands on it.
void greenGround(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGreenLight);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
}

void cylinder(QPainter& p, const QColor& body, const QColor& top) {
    p.setPen(QPen(kYellowEdge, 1));
    p.setBrush(body);
    QPainterPath side;
    side.moveTo(2.5, 4);
    side.lineTo(2.5, 12);
    // Sweeps from the left (180 degrees) through the bottom to the right, ending at 13.5, 12. The
    // path stays open at the top, so no line is stroked there; the lid drawn next covers that gap.
    side.arcTo(QRectF(2.5, 10, 11, 4), 180, 180);
    side.lineTo(13.5, 4);
    p.drawPath(side);
    p.setBrush(top);
    p.drawEllipse(QRectF(2.5, 2, 11, 4));
    p.setPen(QPen(kYellowEdge, 0.8));
    // drawArc counts in sixteenths of a degree, unlike arcTo above, so 180 * 16 is the lower half
    // of the ellipse.
    p.drawArc(QRectF(2.5, 6, 11, 4), 180 * 16, 180 * 16);
}

void folder(QPainter& p, bool open) {
    p.setPen(QPen(kYellowEdge, 1));
    p.setBrush(kYellow.darker(112));
    p.drawRoundedRect(QRectF(1.5, 3.5, 6, 3), 1, 1);
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.setBrush(kYellow);
    if (open) {
        QPolygonF flap;
        flap << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5)
             << QPointF(1.5, 13.5);
        p.drawPolygon(flap);
    } else {
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

void page(QPainter& p, bool selected) {
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(selected ? kSelectedEdge : kPaperEdge, 1));
    p.setBrush(selected ? kPaperSelected : kPaper);
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(9.5, 1.5);
    fold.lineTo(9.5, 4.5);
    fold.lineTo(12.5, 4.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(fold);
}

void textLines(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(QPointF(5, y + 0.5), QPointF(y == 6 ? 9 : 11, y + 0.5));
}

void pdfBand(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kPdfRed);
    p.drawRect(QRectF(2, 9, 9, 4));
    // Near white, since pure white in a tree bitmap would turn transparent.
    p.setBrush(QColor(0xFA, 0xFA, 0xFA));
    p.drawRect(QRectF(3, 10, 1.5, 2));
    p.drawRect(QRectF(5.5, 10, 1.5, 2));
    p.drawRect(QRectF(8, 10, 1.5, 2));
}

void greenCorner(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    QPolygonF corner;
    corner << QPointF(16, 9) << QPointF(16, 16) << QPointF(9, 16);
    p.drawPolygon(corner);
}

void greenMark(QPainter& p) {
    p.setPen(QPen(kGreen.darker(130), 1));
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(10.5, 0.5, 5, 5));
}

// Bitmaps 138 to 157: ten pictures, each as a normal (even) and a selected (odd) variant.
QImage treeBitmap(int number) {
    // Number 153 gives image 15: picture 3 (text), green because 15 / 2 = 7 is odd, selected
    // because 15 is odd. Number 146 gives image 8: picture 2 (blank), neither green nor selected.
    const int image = number - 138;
    const int picture = image / 4;           // cylinder, folder, blank, text, pdf
    const bool green = (image / 2) % 2 == 1; // second pair of each picture
    const bool selected = image % 2 == 1;
    QImage result = treeCanvas();
    QPainter p(&result);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case 0:
        if (green)
            cylinder(p, kGreen.lighter(130), selected ? kGreen.darker(160) : kGreen.lighter(150));
        else
            cylinder(p, kYellow, selected ? kYellowDark : kYellow.lighter(125));
        break;
    case 1:
        if (green)
            greenGround(p);
        folder(p, selected);
        break;
    case 2:
    case 3:
        page(p, selected);
        if (picture == 3)
            textLines(p);
        if (green)
            greenCorner(p);
        break;
    default:
        // Only picture 4 gets here, as 157 gives 19 / 4 = 4. Its green variant has a dot over the
        // fold instead of a filled corner.
        page(p, selected);
        pdfBand(p);
        if (green)
            greenMark(p);
        break;
    }
    return result;
}

QImage navigatorIcon() {
    QImage result = canvas(32, 32, Qt::transparent);
    QPainter p(&result);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 32);
    fill.setColorAt(0, kBlue.lighter(130));
    fill.setColorAt(1, kBlue.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 220), 2, Qt::SolidLine, Qt::RoundCap));
    for (int y = 8; y <= 20; y += 4)
        p.drawLine(QPointF(6, y), QPointF(y == 20 ? 12 : 18, y));
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(13, 12, 11, 11));
    p.setPen(QPen(kYellow, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23, 22), QPointF(28, 27));
    return result;
}

// Icons 132 to 135: the result list's document, word, hit and spare rows.
QImage listIcon(int number) {
    QImage result = canvas(16, 16, Qt::transparent);
    QPainter p(&result);
    p.setRenderHint(QPainter::Antialiasing);
    switch (number) {
    case 132:
        page(p, false);
        pdfBand(p);
        break;
    case 133:
        p.setPen(QPen(kBlue, 1));
        p.setBrush(kBlue.lighter(170));
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 2, 2);
        p.setPen(QPen(kBlue.darker(130), 1.2));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        break;
    case 134:
        page(p, false);
        // The marker band goes on before the text, so that the line at y 8.5 shows on top of it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xD5, 0x4F));
        p.drawRect(QRectF(4, 7, 8, 3));
        textLines(p);
        break;
    default:
        page(p, false);
        p.setPen(QPen(kPaperEdge, 1.5));
        p.drawPoint(QPointF(8, 9));
        break;
    }
    return result;
}

// Bitmap 159: the settings page's fixed picture, a shelf of books under a magnifier.
QImage shelfPicture() {
    QImage result = canvas(339, 339, Qt::white);
    QPainter p(&result);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 339);
    sky.setColorAt(0, QColor(0xE8, 0xF0, 0xFB));
    sky.setColorAt(1, QColor(0xC5, 0xD8, 0xF2));
    p.fillRect(result.rect(), sky);
    const QColor spines[] = {
        kBlue, kPdfRed, kGreen, kYellow, QColor(0x7E, 0x57, 0xC2), QColor(0x26, 0xA6, 0x9A)};
    for (int shelf = 0; shelf < 3; ++shelf) {
        // Top edge of the board: 110, 200 and 290. Books are at most 77 high and the board above
        // ends 82 higher, so they stay clear of it.
        const int baseY = 110 + shelf * 90;
        p.fillRect(QRect(24, baseY, 291, 8), QColor(0x8D, 0x6E, 0x63));
        int x = 34;
        // Only a book's left edge is tested. With these widths the last books end at x 301, 306
        // and 315, and the boards end at 315, so other widths can push a book off its board.
        for (int book = 0; x < 300; ++book) {
            // The sizes follow a fixed pattern: book 2 on shelf 1 is 16 + 19 % 14 = 21 wide and 52
            // + 35 % 26 = 61 high.
            const int width = 16 + (book * 7 + shelf * 5) % 14;
            const int height = 52 + (book * 11 + shelf * 13) % 26;
            p.setPen(QPen(QColor(0, 0, 0, 60), 1));
            // Adding the shelf shifts the colours by one per shelf. The 6 is the length of spines
            // and must follow it.
            p.setBrush(spines[(book + shelf) % 6]);
            p.drawRoundedRect(QRectF(x, baseY - height, width, height), 2, 2);
            x += width + 3;
        }
    }
    p.setPen(QPen(Qt::white, 10));
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QRectF(150, 120, 120, 120));
    p.setPen(QPen(QColor(0x42, 0x42, 0x42), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(255, 228), QPointF(300, 273));
    return result;
}

// Bitmaps 530 and 531: the stepping bar's forward and back arrows.
QImage stepArrow(bool forward) {
    QImage result = canvas(18, 18, Qt::transparent);
    QPainter p(&result);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    if (!forward) {
        // Mirrors the arrows: x becomes 18 - x, so the tips at 9 and 16 land at 9 and 2. With the
        // two calls swapped they would fall left of the canvas.
        p.translate(18, 0);
        p.scale(-1, 1);
    }
    for (int offset : {2, 9}) {
        QPolygonF arrow;
        arrow << QPointF(offset, 3) << QPointF(offset + 7, 9) << QPointF(offset, 15);
        p.drawPolygon(arrow);
    }
    return result;
}

} // namespace

// Numbers in the gaps, such as 136 or 158, fall through to the null image. A new number also
// belongs in the list of draw_pictures.cpp and in the number checks of resources.cpp.
QImage drawPicture(int number) {
    if (number == 128)
        return navigatorIcon();
    if (number >= 132 && number <= 135)
        return listIcon(number);
    if (number >= 138 && number <= 157)
        return treeBitmap(number);
    if (number == 159)
        return shelfPicture();
    if (number == 530 || number == 531)
        return stepArrow(number == 530);
    return QImage();
}

} // namespace falbrix
