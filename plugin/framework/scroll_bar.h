// A scroll bar that reports what the user does with it as scroll codes.
#pragma once

#include <QScrollBar>

namespace falbrix {

enum class ScrollCode {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition, // the scroll box was let go at the position
    ThumbTrack,    // the scroll box is being dragged; the position is where it is now
    Top,
    Bottom,
    EndScroll,
};

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    // The bar moves itself as Qt's bars do; a handler that sets the value has the last word.
    void scrolled(falbrix::ScrollCode code, int position);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reportAction(int action);
};

} // namespace falbrix
