/*
 * Keeps a list of pages owned elsewhere, shows one at a time and mirrors the list in a tab bar. A
 * tab click, create and the removal of the active page all go through setActivePage, which asks
 * the pages, makes a missing page window and swaps the visible one. m_active changes only when a
 * page is really shown or leaves the list, and syncTabs then brings the tab bar into line with it.
 */
#include "plugin/framework/property_sheet.h"

#include "plugin/framework/property_page.h"

#include <QFrame>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

namespace falbrix {
namespace {

const int kMargin = 7; // between the client edge and the tab control, and inside it
// A caption with the system menu, a sizing border and the minimize box; no maximize box.
const Qt::WindowFlags kSheetFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowCloseButtonHint;

} // namespace

PropertySheet::PropertySheet(const QString& caption) : m_caption(caption) {}

PropertySheet::~PropertySheet() {
    for (PropertyPage* page : m_pages) {
        // Cleared so that a page outliving the sheet does not call back into it from its own
        // destructor.
        page->m_sheet = nullptr;
        page->destroyWindow();
    }
}

void PropertySheet::addPage(PropertyPage* page) {
    if (!page || pageIndex(page) >= 0)
        return;
    // A page belongs to one sheet at a time; leaving the old sheet also destroys the page's window
    // there.
    if (page->m_sheet)
        page->m_sheet->removePage(page);
    page->m_sheet = this;
    m_pages.push_back(page);
    syncTabs();
}

void PropertySheet::removePage(PropertyPage* page) {
    removePage(pageIndex(page));
}

void PropertySheet::removePage(int index) {
    PropertyPage* removed = page(index);
    if (!removed)
        return;
    const bool wasActive = index == m_active;
    detachPage(index);
    removed->destroyWindow();
    // The removed page is no longer active, so its OnKillActive is not asked. With three pages and
    // the last one active, removing index 2 leaves two, and min(2, 1) activates page 1.
    if (wasActive && hasWindow() && !m_pages.empty())
        setActivePage(std::min(index, pageCount() - 1));
}

// The index must be valid. m_active follows its page: with page 2 active, detaching page 0 makes
// it 1, and detaching page 2 itself makes it -1.
void PropertySheet::detachPage(int index) {
    m_pages[static_cast<size_t>(index)]->m_sheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    if (m_active > index)
        --m_active;
    else if (m_active == index)
        m_active = -1;
    syncTabs();
}

PropertyPage* PropertySheet::page(int index) const {
    return index >= 0 && index < pageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int PropertySheet::pageIndex(const PropertyPage* page) const {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

PropertyPage* PropertySheet::activePage() const {
    return page(m_active);
}

bool PropertySheet::setActivePage(int index) {
    PropertyPage* next = page(index);
    if (!next)
        return false;
    if (!hasWindow()) {
        m_startPage = index;
        return true;
    }
    PropertyPage* current = activePage();
    if (current && current != next && !current->OnKillActive()) {
        // A click has already moved the tab bar to the refused page; this moves it back to the
        // active one.
        syncTabs();
        return false;
    }
    if (!next->hasWindow()) {
        if (!next->createPageWindow(widget()))
            return false;
    }
    // At its size in the sheet before it lays itself out.
    placePage(next);
    if (!next->OnSetActive()) {
        syncTabs();
        return false;
    }
    if (current && current != next && current->hasWindow())
        current->widget()->hide();
    // Looked up again, since a page handler that added or removed other pages may have shifted the
    // index.
    m_active = pageIndex(next);
    next->widget()->show();
    syncTabs();
    return true;
}

bool PropertySheet::create(QWidget* parent) {
    if (hasWindow())
        return false;
    // A dialog is transient for its parent: it stays above that window on the desktop.
    WindowWidget* window = makeWidget(parent, kSheetFlags);
    window->setWindowTitle(m_caption);
    m_tabControl = new QFrame(window);
    m_tabControl->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_tabBar = new QTabBar(m_tabControl);
    m_tabBar->setDrawBase(false);
    m_tabBar->move(0, 0);
    // A click arrives with m_active still naming the old page. Using the window as context ends
    // the connection with it.
    QObject::connect(m_tabBar, &QTabBar::currentChanged, window, [this](int index) {
        if (index != m_active)
            setActivePage(index);
    });
    syncTabs();
    QSize largest(0, 0);
    for (PropertyPage* page : m_pages)
        largest = largest.expandedTo(page->templateSize());
    const int tabHeight = m_tabBar->sizeHint().height();
    // Undoes the margins of pageArea: for a 300 x 200 page and tabs 25 high the window is 328 x
    // 253, and the page area is again 300 x 200, at (14, 39).
    window->resize(largest.width() + 4 * kMargin, largest.height() + tabHeight + 4 * kMargin);
    // Laid out directly, because Qt holds back a hidden widget's resize event until it is shown.
    OnSize(window->width(), window->height());
    OnInitDialog();
    // Pages may have been removed since the start page was named, so the index is clamped to those
    // left.
    if (!m_pages.empty())
        setActivePage(std::clamp(m_startPage, 0, pageCount() - 1));
    return hasWindow();
}

bool PropertySheet::OnInitDialog() {
    return true;
}

QRect PropertySheet::pageArea(int width, int height) const {
    const int tabHeight = m_tabBar ? m_tabBar->sizeHint().height() : 0;
    const int top = kMargin + tabHeight + kMargin;
    return QRect(2 * kMargin, top, std::max(0, width - 4 * kMargin),
                 std::max(0, height - top - 2 * kMargin));
}

void PropertySheet::OnSize(int width, int height) {
    if (m_tabControl) {
        m_tabControl->setGeometry(kMargin, kMargin, std::max(0, width - 2 * kMargin),
                                  std::max(0, height - 2 * kMargin));
        m_tabBar->resize(m_tabControl->width(), m_tabBar->sizeHint().height());
    }
    if (PropertyPage* page = activePage())
        placePage(page);
}

void PropertySheet::placePage(PropertyPage* page) {
    if (page->hasWindow() && hasWindow())
        page->widget()->setGeometry(pageArea(widget()->width(), widget()->height()));
}

void PropertySheet::syncTabs() {
    if (!m_tabBar)
        return;
    // QTabBar makes the first tab added to it current and signals that. Blocked, filling or
    // trimming the bar activates no page.
    const QSignalBlocker blocker(m_tabBar);
    while (m_tabBar->count() > pageCount())
        m_tabBar->removeTab(m_tabBar->count() - 1);
    for (int index = 0; index < pageCount(); ++index) {
        if (index < m_tabBar->count())
            m_tabBar->setTabText(index, page(index)->caption());
        else
            m_tabBar->addTab(page(index)->caption());
    }
    m_tabBar->setCurrentIndex(m_active);
}

} // namespace falbrix
