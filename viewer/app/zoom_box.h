// The toolbar's zoom box: it shows the zoom as a percentage; a percentage typed and Enter, or a
// choice picked from its list (fit width, fit page, a percentage), asks for that zoom.
#pragma once

#include "viewer/view/view_state.h"

#include <QComboBox>

namespace falbrix::app {

class ZoomBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZoomBox(QWidget* parent = nullptr);

    // Unless the user is typing into the box.
    void showZoom(double zoom);
    static QString percentText(double zoom);

signals:
    // The factor only counts for the fixed zoom.
    void zoomChosen(view::ZoomMode mode, double factor);
    // What was typed is no zoom.
    void zoomRefused(const QString& typed);

private:
    void pick(int index);
    void takeTyped();

    // Typed into since the zoom was last shown. The combo box hands its line edit an Enter a
    // second time, which must not take the zoom shown meanwhile for a typed one.
    bool m_typed = false;
};

} // namespace falbrix::app
