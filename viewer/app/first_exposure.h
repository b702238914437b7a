// A step put off until a window is first on the screen: by then the window manager has placed
// and framed it, so its place and its frame are the ones the desktop shows.
#pragma once

#include <functional>

class QWidget;

namespace falbrix::app {

// Runs the step once, when the top-level widget is first exposed, or at once when it is already.
void whenExposed(QWidget* widget, std::function<void()> step);

} // namespace falbrix::app
