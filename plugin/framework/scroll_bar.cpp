#include "plugin/framework/scroll_bar.h"

namespace falbrix {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBar::reportAction);
}

void ScrollBar::reportAction(int action) {
    // Qt emits actionTriggered when sliderPosition has already moved but value has not followed
    // yet, so the position sent here is the new one.
    switch (action) {
    case SliderSingleStepSub:
        emit scrolled(ScrollCode::LineUp, sliderPosition());
        break;
    case SliderSingleStepAdd:
        emit scrolled(ScrollCode::LineDown, sliderPosition());
        break;
    case SliderPageStepSub:
        emit scrolled(ScrollCode::PageUp, sliderPosition());
        break;
    case SliderPageStepAdd:
        emit scrolled(ScrollCode::PageDown, sliderPosition());
        break;
    case SliderToMinimum:
        emit scrolled(ScrollCode::Top, sliderPosition());
        break;
    case SliderToMaximum:
        emit scrolled(ScrollCode::Bottom, sliderPosition());
        break;
    case SliderMove:
        emit scrolled(ScrollCode::ThumbTrack, sliderPosition());
        break;
    default:
        break;
    }
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    // Read before the base class handles the release, because that clears the slider-down state.
    const bool thumbWasDown = isSliderDown();
    QScrollBar::mouseReleaseEvent(event);
    if (thumbWasDown)
        emit scrolled(ScrollCode::ThumbPosition, sliderPosition());
    // Follows a release of the thumb as well as one on an arrow or the track.
    emit scrolled(ScrollCode::EndScroll, sliderPosition());
}

} // namespace falbrix
