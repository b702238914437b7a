#include "plugin/framework/window.h"

#include "plugin/framework/paint_overlay.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace falbrix {

WindowWidget::WindowWidget(Window* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_owner(owner) {}

WindowWidget::~WindowWidget() {
    detach();
}

// Safe to repeat: the destructor calls it again after destroyWindow or ~Window did, and then finds
// no timers and no owner.
void WindowWidget::detach() {
    for (const auto& timer : m_timerIds)
        QObject::killTimer(timer.second);
    m_timerIds.clear();
    if (m_owner && m_owner->m_widget == this)
        m_owner->m_widget = nullptr;
    m_owner = nullptr;
}

// Blocks the widget and all its descendants, so that nothing they emit while being torn down
// reaches a connected slot.
void WindowWidget::silence() {
    blockSignals(true);
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void WindowWidget::startNumberedTimer(int number, int milliseconds) {
    // A number has one timer at most; starting it again replaces the running one and its interval.
    stopNumberedTimer(number);
    m_timerIds[number] = startTimer(milliseconds);
}

bool WindowWidget::stopNumberedTimer(int number) {
    const auto found = m_timerIds.find(number);
    if (found == m_timerIds.end())
        return false;
    QObject::killTimer(found->second);
    m_timerIds.erase(found);
    return true;
}

void WindowWidget::setPaintOverChildren(bool over) {
    if (over && !m_overlay) {
        // m_owner is looked up when the callback runs, since detach may have cleared it by then.
        m_overlay = new PaintOverlay(this, [this](QPainter& painter) {
            if (m_owner)
                m_owner->OnPaint(painter);
        });
    } else if (!over) {
        delete m_overlay;
    }
    update();
}

bool WindowWidget::event(QEvent* event) {
    // The owner sees an event before the handlers below do, and true ends it there.
    if (m_owner && m_owner->OnEvent(event))
        return true;
    return QWidget::event(event);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // With an overlay its callback calls OnPaint; doing it here too would paint twice.
    if (m_owner && !m_overlay) {
        QPainter painter(this);
        m_owner->OnPaint(painter);
    }
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_owner)
        m_owner->OnSize(width(), height());
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isWindow() &&
        (windowState() & Qt::WindowMaximized) && (windowFlags() & Qt::CustomizeWindowHint) &&
        !(windowFlags() & Qt::WindowMaximizeButtonHint))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The window object decides; by default it destroys the window itself.
    event->ignore();
    if (m_owner)
        m_owner->OnClose();
}

void WindowWidget::timerEvent(QTimerEvent* event) {
    for (const auto& timer : m_timerIds) {
        if (timer.second == event->timerId()) {
            if (m_owner)
                m_owner->OnTimer(timer.first);
            // The loop must not go on, because OnTimer may start or stop timers and so change
            // m_timerIds.
            return;
        }
    }
    QWidget::timerEvent(event);
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    if (m_owner && m_owner->OnKeyPress(event))
        return;
    QWidget::keyPressEvent(event);
}

Window::~Window() {
    // The handlers belong to an object that is partly gone already.
    if (WindowWidget* widget = m_widget) {
        widget->detach();
        widget->silence();
        delete widget;
    }
}

WindowWidget* Window::makeWidget(QWidget* parent, Qt::WindowFlags flags) {
    // A Window has one widget at a time, so an earlier one is given up first.
    destroyWindow();
    m_widget = new WindowWidget(this, parent, flags);
    // Applies a choice made before this widget existed or for an earlier one.
    if (m_paintOverChildren)
        m_widget->setPaintOverChildren(true);
    return m_widget;
}

void Window::destroyWindow() {
    // Held locally because detach sets m_widget to nullptr. Detaching first also keeps the hide
    // from reaching the handlers.
    WindowWidget* widget = m_widget;
    if (!widget)
        return;
    widget->detach();
    widget->hide();
    // The object may be gone by the time the widget is deleted.
    widget->silence();
    // Deferred, because the call may come from one of the widget's own event handlers, as it does
    // through closeEvent and OnClose.
    widget->deleteLater();
}

void Window::postClose() {
    if (m_widget)
        QCoreApplication::postEvent(m_widget, new QCloseEvent);
}

bool Window::setTimer(int number, int milliseconds) {
    if (!m_widget)
        return false;
    m_widget->startNumberedTimer(number, milliseconds);
    return true;
}

bool Window::killTimer(int number) {
    // True only if a timer with that number was running.
    return m_widget && m_widget->stopNumberedTimer(number);
}

void Window::setTitle(const QString& title) {
    if (m_widget)
        m_widget->setWindowTitle(title);
}

QString Window::title() const {
    return m_widget ? m_widget->windowTitle() : QString();
}

void Window::setIcon(const QIcon& icon) {
    if (m_widget)
        m_widget->setWindowIcon(icon);
}

void Window::setPaintOverChildren(bool over) {
    m_paintOverChildren = over;
    if (m_widget)
        m_widget->setPaintOverChildren(over);
}

void Window::centerWindow() {
    if (!m_widget)
        return;
    QScreen* screen = m_widget->screen() ? m_widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame includes the title bar, and move places a top-level window by its frame corner. A
    // frame of 800 x 600 in an available area of 1920 x 1040 at the origin lands at (560, 220).
    QRect frame = m_widget->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    m_widget->move(frame.topLeft());
}

void Window::showWindow(bool show) {
    if (m_widget)
        m_widget->setVisible(show);
}

void Window::OnTimer(int) {}
void Window::OnSize(int, int) {}
void Window::OnPaint(QPainter&) {}
void Window::OnClose() {
    destroyWindow();
}
// False here and in OnKeyPress passes the event on to QWidget.
bool Window::OnEvent(QEvent*) {
    return false;
}
bool Window::OnKeyPress(QKeyEvent*) {
    return false;
}

} // namespace falbrix
