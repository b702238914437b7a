// A transparent widget over every other child of a window, on which the window paints what
// must show above its controls. Clicks and the mouse pass through it to the controls below.
#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace falbrix {

class PaintOverlay : public QWidget {
    Q_OBJECT
public:
    // Covers the window and stays on top of the children it gets later.
    PaintOverlay(QWidget* window, std::function<void(QPainter&)> paint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&)> m_paint;
};

} // namespace falbrix
