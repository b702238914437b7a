/*
 * Moves the main window to the right of a followed window that covers it, as long as its geometry
 * is still the one recorded in m_ownPlace. Control runs from follow through whenExposed,
 * WhenSettled and whenExposed again to makeRoomFor, which takes the target rectangle from
 * frameBeside. The delayed steps hold QPointers and do nothing once either object is gone.
 */
#include "viewer/app/side_by_side.h"

#include "viewer/app/first_exposure.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

namespace falbrix::app {

namespace {

// Runs the step once the window has kept its place and size for kSettledMs.
class WhenSettled : public QObject {
public:
    // The window is also the parent, so a wait that is still running ends with the window and its
    // step never runs. The timer starts here, because a window that is never moved or resized must
    // count as settled too.
    WhenSettled(QWidget* window, std::function<void()> step)
        : QObject(window), m_window(window), m_step(std::move(step)) {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(kSettledMs);
        connect(&m_quiet, &QTimer::timeout, this, [this] {
            m_window->removeEventFilter(this);
            deleteLater();
            // deleteLater only schedules the deletion, so m_step, a member of this object, still
            // exists while it runs.
            m_step();
        });
        window->installEventFilter(this);
        m_quiet.start();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            // Starting a running timer begins its interval again: a resize after 100 ms puts the
            // step off until 150 ms after that resize.
            m_quiet.start();
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_step;
    QTimer m_quiet;
};

} // namespace

std::optional<QRect> frameBeside(const QRect& frame, const QRect& other, const QRect& free,
                                 int narrowest) {
    if (!frame.intersects(other)) {
        return std::nullopt;
    }
    // QRect::right() is the last column inside, hence the + 1: for another frame at x 100 and 300
    // wide it is 399, and left becomes 404.
    const int left = other.right() + 1 + kGapBesideWindow;
    // A frame 800 wide placed at 404 would end at 1203; where the free area ends at 1023, it keeps
    // 620 columns.
    const int right = std::min(left + frame.width() - 1, free.right());
    if (right - left + 1 < narrowest) {
        return std::nullopt;
    }
    return QRect(QPoint(left, frame.top()), QPoint(right, frame.bottom()));
}

SideBySide::SideBySide(QWidget& window) : QObject(&window), m_window(window) {
    window.installEventFilter(this);
}

bool SideBySide::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show) {
        m_window.removeEventFilter(this);
        // Where the window manager put it, or where it was put back before it showed.
        QPointer<SideBySide> self(this);
        whenExposed(&m_window, [self] {
            // makeRoomFor may have recorded a place already, perhaps after moving the window, and
            // that one has to stand.
            if (self && !self->m_ownPlace) {
                self->m_ownPlace = self->m_window.geometry();
            }
        });
    }
    return false;
}

void SideBySide::follow(QWidget* pluginWindow) {
    // A QPointer turns null when its window is destroyed; dropping those keeps the list from
    // growing.
    m_followed.erase(std::remove_if(m_followed.begin(), m_followed.end(),
                                    [](const QPointer<QWidget>& gone) { return gone.isNull(); }),
                     m_followed.end());
    if (std::find(m_followed.begin(), m_followed.end(), pluginWindow) != m_followed.end()) {
        return;
    }
    m_followed.emplace_back(pluginWindow);
    // Both windows placed by the window manager, whichever shows first.
    QPointer<SideBySide> self(this);
    QPointer<QWidget> other(pluginWindow);
    whenExposed(pluginWindow, [self, other] {
        new WhenSettled(other, [self, other] {
            if (self && other) {
                whenExposed(&self->m_window, [self, other] {
                    if (self && other) {
                        self->makeRoomFor(*other);
                    }
                });
            }
        });
    });
}

bool SideBySide::placedByUser() const {
    return m_keepPlace || (m_ownPlace && m_window.geometry() != *m_ownPlace);
}

void SideBySide::makeRoomFor(const QWidget& other) {
    if (!m_ownPlace) {
        m_ownPlace = m_window.geometry(); // this is its first exposure
    }
    // In these states the window's place is the state's.
    constexpr Qt::WindowStates kPlacingStates =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (placedByUser() || (m_window.windowState() & kPlacingStates) || !other.isVisible() ||
        !m_window.screen()) {
        return;
    }
    const QRect frame = m_window.frameGeometry();
    // move() places the frame but resize() sets the size without it, so the border is taken off
    // again below.
    const QSize border = frame.size() - m_window.size();
    // Its layout holds the window no narrower than this, whatever it is asked for.
    const int narrowest = std::max(
        kNarrowestMainWindow,
        std::max(m_window.minimumSizeHint().width(), m_window.minimumWidth()) + border.width());
    const std::optional<QRect> beside = frameBeside(
        frame, other.frameGeometry(), m_window.screen()->availableGeometry(), narrowest);
    if (!beside) {
        return;
    }
    m_window.move(beside->topLeft());
    m_window.resize(beside->size() - border);
    // Without this the move just made would pass for the user's, and no later plug-in window would
    // get room.
    m_ownPlace = m_window.geometry();
}

} // namespace falbrix::app
