// The caption bar of a small tool window that the window manager leaves undecorated: a strip
// across the window's top, without title or buttons, by which the user drags the window.
#pragma once

#include <QPoint>
#include <QWidget>

namespace falbrix {

class CaptionStrip : public QWidget {
public:
    static constexpr int kHeight = 8;

    // Puts a strip across the top of the window; the window grows by its height and its
    // controls move down below it.
    static CaptionStrip* addTo(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    explicit CaptionStrip(QWidget* window);

    bool m_dragging = false;
    QPoint m_grabbed; // where the window's top left lies from the pointer while it is dragged
};

} // namespace falbrix
