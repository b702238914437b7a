// Makes the widget for one control of a dialog template.
#pragma once

class QWidget;

namespace falbrix {

struct ControlTemplate;

// The widget of the control's kind with its template text, styles and picture; the caller
// places it.
QWidget* createControlWidget(const ControlTemplate& control, QWidget* parent);
// Visibility, enabled state and frame as the template's styles say; for widgets made elsewhere.
void applyControlStyle(const ControlTemplate& control, QWidget* widget);

} // namespace falbrix
