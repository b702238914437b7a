/*
 * Runs a step at once if the widget's window is already exposed, and otherwise from an event
 * filter that removes itself after its one run. The filter is a child of the window, so a window
 * destroyed before it was exposed takes the waiting step with it.
 */
#include "viewer/app/first_exposure.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace falbrix::app {

namespace {

class FirstExposure : public QObject {
public:
    FirstExposure(QWindow* window, std::function<void()> step)
        : QObject(window), m_step(std::move(step)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() &&
            m_step) {
            watched->removeEventFilter(this);
            deleteLater();
            // The member is emptied before the call, so an expose event handled during the step
            // cannot run it again.
            std::exchange(m_step, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

void whenExposed(QWidget* widget, std::function<void()> step) {
    widget->winId(); // the window exists from now on, shown or not
    QWindow* window = widget->windowHandle();
    if (window->isExposed()) {
        step();
        return;
    }
    new FirstExposure(window, std::move(step));
}

} // namespace falbrix::app
