// How a document is shown: where, at which zoom, turned how far.
#pragma once

#include "viewer/view/navigation_history.h"

namespace falbrix::view {

enum class ZoomMode { Fixed, FitPage, FitWidth };

struct ViewState {
    ViewPosition position;
    ZoomMode zoomMode = ZoomMode::FitWidth;
    double zoom = 1.0; // the fixed factor; the fit modes take theirs from the window
    int quarterTurns = 0;
    bool facing = false; // two pages side by side
};

} // namespace falbrix::view
