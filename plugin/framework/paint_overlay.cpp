/*
 * Lays a transparent child widget over a window's whole area and hands its paint events to a
 * callback. An event filter on the window keeps the overlay at the window's size and raises it
 * when another child widget is added.
 */
#include "plugin/framework/paint_overlay.h"

#include <QChildEvent>
#include <QPainter>

namespace falbrix {

PaintOverlay::PaintOverlay(QWidget* window, std::function<void(QPainter&)> paint)
    : QWidget(window), m_paint(std::move(paint)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    // Qt leaves a child hidden when it is created after its window was shown.
    if (window->isVisible())
        show();
}

bool PaintOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // A control made later would lie above the overlay.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child != this && child->isWidgetType())
                raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaintOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_paint(painter);
}

} // namespace falbrix
