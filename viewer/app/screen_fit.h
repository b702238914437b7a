// Windows that stay on the screen: a dialog that grows (the print dialog's options) is moved
// back inside, and a window's first size leaves room on a small or scaled screen.
#pragma once

#include <QSize>

class QWidget;

namespace falbrix::app {

// From now on the window's frame is kept inside the free area of its screen whenever the window
// is shown or resized.
void keepInsideScreen(QWidget* window);

// The size, no larger than most of the free area of the window's screen.
QSize fittedToScreen(const QWidget& window, QSize wanted);

} // namespace falbrix::app
