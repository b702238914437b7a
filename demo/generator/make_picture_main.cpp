// falbrix-make-picture OUTPUT.jpg TITLE SUBTITLE
// Draws the demo collection's title picture: a harbour at dusk with the collection's name.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Sizes are in pixels and y grows downwards: the sky takes rows 0 to 209, the sea the 130 rows
// below.
constexpr int kWidth = 424;
constexpr int kHeight = 340;
constexpr int kHorizon = 210;

// Later shapes cover earlier ones, so the drawing order is part of the picture.
void drawScene(QPainter& painter) {
    QLinearGradient sky(0, 0, 0, kHorizon);
    sky.setColorAt(0, QColor(32, 58, 112));
    sky.setColorAt(1, QColor(238, 170, 110));
    painter.fillRect(0, 0, kWidth, kHorizon, sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 120));
    // The sun reaches from y 166 to 234. The sea, painted next, hides what lies below 210, so it
    // appears to be setting.
    painter.drawEllipse(QPointF(300, kHorizon - 10), 34, 34);

    QLinearGradient sea(0, kHorizon, 0, kHeight);
    sea.setColorAt(0, QColor(40, 84, 120));
    sea.setColorAt(1, QColor(12, 30, 52));
    painter.fillRect(0, kHorizon, kWidth, kHeight - kHorizon, sea);

    // A lighthouse on the pier and a small boat with its sail.
    painter.setBrush(QColor(24, 24, 34));
    painter.drawRect(0, kHorizon - 6, 150, 12);
    // The tower narrows from 28 pixels at its foot to 12 at the top, at y 124.
    painter.drawPolygon(QPolygonF({{40, kHorizon - 6.0},
                                   {48, kHorizon - 86.0},
                                   {60, kHorizon - 86.0},
                                   {68, kHorizon - 6.0}}));
    painter.setBrush(QColor(255, 240, 180));
    // The lamp room spans y 112 to 124, so it rests exactly on the tower; moving one means moving
    // the other.
    painter.drawRect(46, kHorizon - 98, 16, 12);
    QPainterPath boat;
    boat.moveTo(200, kHorizon + 30);
    boat.lineTo(262, kHorizon + 30);
    boat.lineTo(250, kHorizon + 42);
    boat.lineTo(210, kHorizon + 42);
    boat.closeSubpath();
    painter.setBrush(QColor(20, 20, 28));
    painter.drawPath(boat);
    painter.setBrush(QColor(245, 240, 228));
    // The sail's lowest corner is at y 238, two pixels above the hull's upper edge at 240.
    painter.drawPolygon(
        QPolygonF({{232, kHorizon + 28.0}, {232, kHorizon - 40.0}, {258, kHorizon + 24.0}}));
}

void drawTitle(QPainter& painter, const QString& title, const QString& subtitle) {
    // drawScene() leaves the painter without a pen, and text is drawn with the pen, so it has to
    // be set again here.
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 26, QFont::Bold));
    painter.drawText(QRect(0, 24, kWidth, 50), Qt::AlignCenter, title);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 13));
    painter.drawText(QRect(0, 70, kWidth, 30), Qt::AlignCenter, subtitle);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: falbrix-make-picture OUTPUT.jpg TITLE SUBTITLE\n");
        return 2;
    }
    // Has to come before the application object, which picks its platform plugin when constructed.
    // Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // A new QImage holds undefined pixels; the sky and sea fills together cover all 340 rows.
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the picture is saved.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        drawScene(painter);
        drawTitle(painter, QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
    }
    // Failing to write exits with 1, wrong arguments with 2.
    if (!picture.save(QString::fromUtf8(argv[1]), "JPEG", 90)) {
        std::fprintf(stderr, "falbrix-make-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
