// What the mouse does on the pages of a page view: dragging selects text on one page, a
// double click a word; a click on a link follows it, and the cursor shows where links are.
#pragma once

#include "viewer/pdf/pdf_document.h"
#include "viewer/view/text_folding.h"

#include <QObject>
#include <QPoint>

#include <optional>

class QMouseEvent;

namespace falbrix::view {

class PageView;

class PagePointer : public QObject {
public:
    // Watches the view's viewport for as long as it lives.
    explicit PagePointer(PageView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(QMouseEvent& event);
    void move(QMouseEvent& event);
    void release(QMouseEvent& event);
    void doubleClick(QMouseEvent& event);
    std::optional<LetterPosition> letterAt(int page, QPoint viewportPoint) const;
    void showWhatIsUnder(QPoint viewportPoint);

    PageView& m_view;
    // The press of the left button on a page, until its release.
    struct Press {
        QPoint at;
        int page;
        std::optional<LetterPosition> letter;
        std::optional<pdf::PdfLink> link;
        bool dragged = false;
    };
    std::optional<Press> m_press;
};

} // namespace falbrix::view
