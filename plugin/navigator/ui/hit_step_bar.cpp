/*
 * Turns clicks on two buttons into steps through the search page's results. The dialog sets up its
 * own buttons, caption strip and border, but leaves the stepping to the search page, which it
 * points to without owning; with a null pointer both steps do nothing.
 */
#include "plugin/navigator/ui/hit_step_bar.h"

#include "plugin/framework/caption_strip.h"
#include "plugin/framework/simple_controls.h"
#include "plugin/resources/resources.h"
#include "plugin/search/ui/search_page.h"

#include <QPainter>

namespace falbrix {

CHitStepBar::CHitStepBar(CSearchCtrlPage* searchPage)
    : Dialog(kTemplate), m_searchPage(searchPage) {}

void CHitStepBar::BindNotifications() {
    QObject::connect(control<PushButton>(kForward), &QPushButton::clicked, widget(),
                     [this] { StepForward(); });
    QObject::connect(control<PushButton>(kBack), &QPushButton::clicked, widget(),
                     [this] { StepBack(); });
}

Qt::WindowFlags CHitStepBar::windowFlags() const {
    // Undecorated: a window manager may draw buttons into any caption it draws itself.
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
}

bool CHitStepBar::OnInitDialog() {
    Dialog::OnInitDialog();
    CaptionStrip::addTo(widget());
    control<PushButton>(kBack)->setBitmap(QPixmap::fromImage(bitmapResource(kBackBitmap)));
    control<PushButton>(kForward)->setBitmap(QPixmap::fromImage(bitmapResource(kForwardBitmap)));
    return true;
}

void CHitStepBar::OnPaint(QPainter& painter) {
    // The frame a window manager would have drawn.
    painter.setPen(widget()->palette().color(QPalette::Dark));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so right and bottom
    // come in by one: a 60 by 30 window gets its border on columns 0 to 59 and rows 0 to 29.
    painter.drawRect(widget()->rect().adjusted(0, 0, -1, -1));
}

void CHitStepBar::StepForward() {
    if (m_searchPage)
        m_searchPage->stepForward();
}

void CHitStepBar::StepBack() {
    if (m_searchPage)
        m_searchPage->stepBack();
}

} // namespace falbrix
