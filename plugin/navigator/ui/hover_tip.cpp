#include "plugin/navigator/ui/hover_tip.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace falbrix {
namespace {

const QColor kTipYellow(255, 255, 0);

QStringList linesOf(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return text.split(lineBreak);
}

// A variable-pitch sans-serif face whose lines are 14 pixels high.
QFont makeTipFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    for (int pixels = 14; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= 14)
            break;
    }
    return font;
}

bool dismissesTip(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

// The tip moved as little as it takes to lie inside area: left of the right edge first, then
// right of the left edge, and the same upwards, so that a tip larger than the area shows its
// beginning.
QRect keptInside(const QRect& area, QRect tip) {
    tip.moveRight(std::min(tip.right(), area.right()));
    tip.moveLeft(std::max(tip.left(), area.left()));
    tip.moveBottom(std::min(tip.bottom(), area.bottom()));
    tip.moveTop(std::max(tip.top(), area.top()));
    return tip;
}

// The part of the screen at that point that windows may take (the primary screen's when the
// point lies on none).
QRect screenAreaAt(const QPoint& point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

TipEnvironment TipEnvironment::system() {
    return TipEnvironment{[] { return QCursor::pos(); },
                          [] {
                              static QElapsedTimer clock = [] {
                                  QElapsedTimer started;
                                  started.start();
                                  return started;
                              }();
                              return static_cast<std::uint32_t>(clock.elapsed());
                          }};
}

CHoverTip::CHoverTip(TipEnvironment environment)
    : m_font(makeTipFont()), m_environment(std::move(environment)) {}

int CHoverTip::lineCount(const QString& text) {
    return static_cast<int>(linesOf(text).size());
}

int CHoverTip::tipHeight(int lines, int lineHeight) {
    return lines <= 1 ? lineHeight + 4 : lines * lineHeight - 2 * lines + 4;
}

int CHoverTip::displayLineHeight() {
    return QFontMetrics(QGuiApplication::font()).height();
}

int CHoverTip::lineHeight() const {
    // The rule was made for a display font whose lines are 2 pixels higher than the tip font's
    // (16 to 14); a smaller default font here would cut off the last line.
    return std::max(displayLineHeight(), QFontMetrics(m_font).height() + 2);
}

int CHoverTip::measureWidth() const {
    const QFontMetrics metrics(m_font);
    int widest = 0;
    for (const QString& line : linesOf(m_text)) {
        int width = 0;
        for (const QChar character : line)
            width += metrics.horizontalAdvance(character);
        widest = std::max(widest, width);
    }
    return widest;
}

bool CHoverTip::ShowTip(const QString& text, int x, int y) {
    m_text = text;
    const int height = tipHeight(lineCount(m_text), lineHeight());
    const QFontMetrics display(QGuiApplication::font());
    int provisionalWidth = 0;
    for (const QString& line : linesOf(m_text))
        provisionalWidth = std::max(provisionalWidth, display.horizontalAdvance(line));
    provisionalWidth -= provisionalWidth / 7;

    WindowWidget* window =
        makeWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setFocusPolicy(Qt::NoFocus);
    window->setMouseTracking(true);
    window->setWindowTitle(m_text);
    window->setGeometry(x, y, std::max(1, provisionalWidth), height);
    window->update();

    window->resize(measureWidth() + 12, height);
    // Near the edge of the screen the tip moves back onto it.
    const QRect area = screenAreaAt(QPoint(x, y));
    if (!area.isEmpty())
        window->move(keptInside(area, window->geometry()).topLeft());
    window->show();

    m_shownTime = m_environment.millisecond();
    m_shownAt = m_environment.cursorPosition();
    setTimer(kTimer, kTickMilliseconds);
    return hasWindow();
}

void CHoverTip::Dismiss() {
    killTimer(kTimer);
    postClose();
}

void CHoverTip::OnTimer(int number) {
    if (number != kTimer)
        return;
    m_currentCursor = m_environment.cursorPosition();
    if (m_currentCursor != m_shownAt)
        Dismiss();
    m_currentTime = m_environment.millisecond();
    if (m_currentTime - m_shownTime > kLifetimeMilliseconds)
        Dismiss();
}

void CHoverTip::OnPaint(QPainter& painter) {
    const QRect outer = widget()->rect();
    painter.fillRect(outer, kTipYellow);
    painter.setPen(Qt::black);
    painter.drawRect(outer.adjusted(0, 0, -1, -1)); // the border
    const QRect client = outer.adjusted(1, 1, -1, -1);
    const QRect textArea = client.adjusted(5, 2, -2, 0);
    painter.setFont(m_font);
    painter.setBackground(kTipYellow);
    QString shown = m_text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop, shown);
}

bool CHoverTip::OnEvent(QEvent* event) {
    // The input still gets its default handling after the tip was dismissed.
    if (dismissesTip(event->type()))
        Dismiss();
    return false;
}

} // namespace falbrix
