/*
 * Follows the left button on the viewport from press to release. A press notes its place, letter
 * and link in m_press; a move beyond the drag distance turns it into a selection; a release
 * without a drag follows the link or clears the selection. The filter returns false throughout, so
 * the events still reach the viewport.
 */
#include "viewer/view/page_pointer.h"

#include "viewer/view/document_text.h"
#include "viewer/view/page_view.h"
#include "viewer/view/text_selection.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>

namespace falbrix::view {

PagePointer::PagePointer(PageView& view) : QObject(&view), m_view(view) {
    view.viewport()->installEventFilter(this);
}

bool PagePointer::eventFilter(QObject* watched, QEvent* event) {
    // The handlers below use the document text without checking it, so nothing may get past here
    // while there is none.
    if (watched != m_view.viewport() || !m_view.documentText()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(static_cast<QMouseEvent&>(*event));
        break;
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent&>(*event));
        break;
    case QEvent::MouseButtonRelease:
        release(static_cast<QMouseEvent&>(*event));
        break;
    case QEvent::MouseButtonDblClick:
        doubleClick(static_cast<QMouseEvent&>(*event));
        break;
    default:
        break;
    }
    return false;
}

std::optional<LetterPosition> PagePointer::letterAt(int page, QPoint viewportPoint) const {
    const DocumentText::Words words = m_view.documentText()->words(page);
    return letterNear(*words, m_view.pointOnPage(page, viewportPoint));
}

void PagePointer::press(QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) {
        return;
    }
    // Dropped before the page is looked up, so a press beside the pages leaves no older one for
    // move() to extend.
    m_press.reset();
    const std::optional<PagePoint> at = m_view.pagePointAt(event.position().toPoint());
    if (!at) {
        m_view.clearSelection();
        return;
    }
    m_press =
        Press{event.position().toPoint(), at->page, letterAt(at->page, event.position().toPoint()),
              m_view.linkAt(event.position().toPoint()), false};
}

void PagePointer::move(QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    if (!m_press || !(event.buttons() & Qt::LeftButton)) {
        showWhatIsUnder(at);
        return;
    }
    // The distance counts only until the drag has begun; after that, moving back near the start
    // still shrinks the selection.
    if (!m_press->dragged &&
        (at - m_press->at).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // Set even when no letter is found, so that the release does not count as a click.
    m_press->dragged = true;
    // The selection stays on the page the drag began on, wherever the mouse goes.
    const std::optional<LetterPosition> end = letterAt(m_press->page, at);
    if (m_press->letter && end) {
        m_view.selectSpan(m_press->page, spanBetween(*m_press->letter, *end));
    }
}

void PagePointer::release(QMouseEvent& event) {
    if (event.button() != Qt::LeftButton || !m_press) {
        return;
    }
    const Press pressed = *m_press;
    m_press.reset();
    if (pressed.dragged) {
        return;
    }
    const std::optional<pdf::PdfLink> link = m_view.linkAt(event.position().toPoint());
    // Press and release must be on the same link: sliding off it to cancel only clears the
    // selection.
    if (pressed.link && link && link->area == pressed.link->area) {
        m_view.activateLink(*link);
        return;
    }
    m_view.clearSelection();
}

// Qt sends this in place of the second press, so m_press stays empty and the release that follows
// returns early instead of clearing the word just selected.
void PagePointer::doubleClick(QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) {
        return;
    }
    const std::optional<PagePoint> at = m_view.pagePointAt(event.position().toPoint());
    if (!at) {
        return;
    }
    const DocumentText::Words words = m_view.documentText()->words(at->page);
    if (const std::optional<LetterPosition> letter = letterNear(*words, at->point)) {
        m_view.selectSpan(at->page, wordOf(*words, *letter));
    }
}

void PagePointer::showWhatIsUnder(QPoint viewportPoint) {
    const std::optional<pdf::PdfLink> link = m_view.linkAt(viewportPoint);
    QWidget* viewport = m_view.viewport();
    if (link) {
        viewport->setCursor(Qt::PointingHandCursor);
        // Pages count from 0 in the code and from 1 for the reader.
        viewport->setToolTip(link->isInternal()
                                 ? PageView::tr("Go to page %1").arg(link->destination.page + 1)
                                 : link->url);
    } else {
        viewport->unsetCursor();
        viewport->setToolTip(QString());
    }
}

} // namespace falbrix::view
