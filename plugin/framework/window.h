// A window object whose Qt widget exists only while the window does: the object is made first
// and outlives its window, as the pages need (a page's window is made and destroyed again while
// the page object stays).
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>

class QPainter;

namespace falbrix {

class PaintOverlay;
class Window;

// The widget behind a Window; passes its events on to the window object.
class WindowWidget : public QWidget {
    Q_OBJECT
public:
    WindowWidget(Window* owner, QWidget* parent, Qt::WindowFlags flags);
    ~WindowWidget() override;
    // From now on the window object hears nothing of this widget.
    void detach();
    // Neither the widget nor its controls send signals any more, so that none of the handlers
    // the window object connected runs while the widget goes.
    void silence();
    void startNumberedTimer(int number, int milliseconds);
    bool stopNumberedTimer(int number);
    // The window object's painting goes over the children instead of beneath them.
    void setPaintOverChildren(bool over);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A window without a maximize box is not maximized, also by a window manager that offers
    // maximizing whatever the window asks for.
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Window* m_owner;
    std::map<int, int> m_timerIds; // window timer number -> Qt timer id
    QPointer<PaintOverlay> m_overlay;
};

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    QWidget* widget() const { return m_widget; }
    bool hasWindow() const { return m_widget != nullptr; }
    // Hides the window at once and deletes its widget when control returns to the event loop,
    // so a window may destroy itself from inside one of its own handlers. What its controls
    // report while they hide still reaches the handlers; nothing after that.
    void destroyWindow();
    // Queues a close request, handled by OnClose once the event loop runs.
    void postClose();

    // Starts (or restarts) the timer with this number; OnTimer receives its ticks.
    bool setTimer(int number, int milliseconds);
    bool killTimer(int number);

    void setTitle(const QString& title);
    QString title() const;
    void setIcon(const QIcon& icon);
    // OnPaint paints over the window's controls instead of beneath them, as a window does whose
    // children do not clip its painting. Holds for the window now and for every one made later.
    void setPaintOverChildren(bool over);
    // Centres the window on its screen.
    void centerWindow();
    void showWindow(bool show = true);

protected:
    WindowWidget* makeWidget(QWidget* parent, Qt::WindowFlags flags);

    virtual void OnTimer(int number);
    virtual void OnSize(int width, int height);
    // Paints over what the widget painted itself, beneath the controls unless the window paints
    // over its children.
    virtual void OnPaint(QPainter& painter);
    // A close request; the default destroys the window.
    virtual void OnClose();
    // Every event, before the widget handles it; true consumes it.
    virtual bool OnEvent(QEvent* event);
    // A key the window's focused control passed on; true consumes it.
    virtual bool OnKeyPress(QKeyEvent* event);

private:
    friend class WindowWidget;
    QPointer<WindowWidget> m_widget;
    bool m_paintOverChildren = false;
};

} // namespace falbrix
