/*
 * Boxes are kept per page in the order they were added and multiplied over whatever the painter
 * already holds, so the page's image must be painted first.
 */
#include "viewer/view/page_highlights.h"

#include <QPainter>
#include <QTransform>

namespace falbrix::view {

void PageHighlights::add(int page, const std::vector<QRectF>& boxes) {
    // The lookup makes an entry even for no boxes, so first() must check for an empty list too.
    std::vector<Highlight>& onPage = m_boxes[page];
    for (const QRectF& box : boxes) {
        onPage.push_back({box, m_color});
    }
}

std::optional<QRectF> PageHighlights::first(int page) const {
    const auto found = m_boxes.find(page);
    if (found == m_boxes.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second.front().box;
}

void PageHighlights::paint(QPainter& painter, int page, const QTransform& pageToDevice) const {
    const auto found = m_boxes.find(page);
    if (found == m_boxes.end()) {
        return;
    }
    const QPainter::CompositionMode before = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (const Highlight& highlight : found->second) {
        painter.fillRect(pageToDevice.mapRect(highlight.box), highlight.color);
    }
    // The painter is the caller's, and later drawing would be multiplied too.
    painter.setCompositionMode(before);
}

} // namespace falbrix::view
