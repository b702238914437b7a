#include "viewer/app/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace falbrix::app {

namespace {

// Room left around a window's first size, for the desktop's panels and the frame.
constexpr double kLargestShareOfScreen = 0.9;

class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
            // Once the window manager has framed the window and the layout has settled.
            QTimer::singleShot(0, this, [this] { moveInside(); });
        }
        return false;
    }

private:
    void moveInside() {
        if (!m_window->isVisible() || !m_window->screen()) {
            return;
        }
        const QRect free = m_window->screen()->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        // The right and bottom edges in first, then the left and top, which matter more.
        QPoint shift(std::min(0, free.right() - frame.right()),
                     std::min(0, free.bottom() - frame.bottom()));
        shift.rx() = std::max(shift.x(), free.left() - frame.left());
        shift.ry() = std::max(shift.y(), free.top() - frame.top());
        if (!shift.isNull()) {
            m_window->move(m_window->pos() + shift);
        }
    }

    QWidget* m_window;
};

} // namespace

void keepInsideScreen(QWidget* window) {
    new ScreenKeeper(window);
}

QSize fittedToScreen(const QWidget& window, QSize wanted) {
    if (!window.screen()) {
        return wanted;
    }
    const QSize free = window.screen()->availableGeometry().size();
    return wanted.boundedTo(QSize(static_cast<int>(free.width() * kLargestShareOfScreen),
                                  static_cast<int>(free.height() * kLargestShareOfScreen)));
}

} // namespace falbrix::app
