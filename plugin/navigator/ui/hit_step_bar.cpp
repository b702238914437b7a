#include "plugin/navigator/ui/hit_step_bar.h"

#include "plugin/framework/caption_strip.h"
#include "plugin/framework/report_list.h"
#include "plugin/framework/simple_controls.h"
#include "plugin/resources/resources.h"
#include "plugin/search/ui/search_page.h"

#include <QPainter>
#include <algorithm>

namespace falbrix {
namespace {

constexpr int kDocumentRowImage = 0;

} // namespace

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
    painter.drawRect(widget()->rect().adjusted(0, 0, -1, -1));
}

ReportList* CHitStepBar::steppableList() const {
    if (!m_searchPage || !m_searchPage->resultOpened())
        return nullptr;
    return m_searchPage->resultList();
}

bool CHitStepBar::stepOnto(ReportList& list, int row, int from) {
    const unsigned both = RowState::Focused | RowState::Selected;
    m_searchPage->setLastOpenedRow(row);
    list.setItemState(from, 0, both);
    list.setItemState(row, both, both);
    m_searchPage->openResultRow(row);
    list.ensureVisible(row);
    return list.itemImage(row) == kDocumentRowImage;
}

void CHitStepBar::StepForward() {
    ReportList* list = steppableList();
    if (!list || list->itemCount() == 0)
        return;
    const int lastRow = list->itemCount() - 1;
    int row = 0;
    do
        row = std::min(m_searchPage->lastOpenedRow() + 1, lastRow);
    while (stepOnto(*list, row, row - 1) && row != lastRow);
}

void CHitStepBar::StepBack() {
    ReportList* list = steppableList();
    if (!list)
        return;
    int row = 0;
    do
        row = std::max(m_searchPage->lastOpenedRow() - 1, 0);
    while (stepOnto(*list, row, row + 1) && row > 0);
}

} // namespace falbrix
