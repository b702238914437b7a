// The highlights plug-ins put on the pages of a view: boxes in page points, each in the colour
// set when it was added, kept until the view renders anew.
#pragma once

#include <QColor>
#include <QRectF>

#include <map>
#include <optional>
#include <vector>

class QPainter;
class QTransform;

namespace falbrix::view {

class PageHighlights {
public:
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    void add(int page, const std::vector<QRectF>& boxes);
    void clear() { m_boxes.clear(); }
    // The box put on the page first, if any.
    std::optional<QRectF> first(int page) const;
    // Multiplied onto what is painted, so the glyphs stay dark while the paper takes the
    // colour; `pageToDevice` maps the page's points to the painter's pixels.
    void paint(QPainter& painter, int page, const QTransform& pageToDevice) const;

private:
    struct Highlight {
        QRectF box;
        QColor color;
    };
    QColor m_color{0x33, 0x66, 0xff};
    std::map<int, std::vector<Highlight>> m_boxes;
};

} // namespace falbrix::view
