/*
 * Lets the user drag an undecorated window by a strip that addTo() makes room for at its top; a
 * left press starts the drag, moves carry the window along and the release ends it.
 */
#include "plugin/framework/caption_strip.h"

#include <QMouseEvent>
#include <QPainter>

namespace falbrix {

CaptionStrip::CaptionStrip(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("caption"));
    setCursor(Qt::SizeAllCursor);
}

CaptionStrip* CaptionStrip::addTo(QWidget* window) {
    // Runs before the strip exists, or it would be shifted too.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->pos() + QPoint(0, kHeight));
    window->resize(window->width(), window->height() + kHeight);
    auto* strip = new CaptionStrip(window);
    strip->setGeometry(0, 0, window->width(), kHeight);
    strip->show();
    return strip;
}

void CaptionStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}

void CaptionStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // A window at (100, 50) grabbed at (130, 54) gives (-30, -4); with the pointer at (140, 60) it
    // moves to (110, 56).
    m_grabbed = window()->pos() - event->globalPosition().toPoint();
}

void CaptionStrip::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        window()->move(event->globalPosition().toPoint() + m_grabbed);
}

void CaptionStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

} // namespace falbrix
