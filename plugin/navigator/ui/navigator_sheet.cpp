/*
 * Holds the navigator's four pages together and drives them from one timer. The pages get the
 * plug-in's collection and language through their contexts, and the contents and register pages
 * also share one selection record. Whether the settings page has a collection open decides if the
 * other three are attached beside it. Timer ticks apply a lone collection, follow the cursor for
 * hover tips and notice a data set changed on disk. Both the close sequence and the loss of a data
 * set clear the collection pages before anything is removed or destroyed.
 */
#include "plugin/navigator/ui/navigator_sheet.h"

#include "plugin/navigator/tip_text_table.h"
#include "plugin/resources/resources.h"
#include "plugin/settings/ui/language_text.h"
#include "plugin/viewer/plugin.h"
#include "plugin/viewer/plugin_entry.h"

#include <QApplication>
#include <algorithm>

namespace falbrix {

CAllControlsSheet::CAllControlsSheet(Plugin& plugin, TipEnvironment environment)
    : PropertySheet(navigatorTitle(plugin.language)), m_plugin(plugin), m_language(plugin.language),
      m_collection(plugin.collection),
      m_searchPage(pageContext(plugin), plugin.query, plugin.marking),
      m_contentsPage(pageContext(plugin), m_contentsSelection),
      m_registerPage(pageContext(plugin), m_contentsSelection),
      m_settingsPage(pageContext(plugin), plugin.settingsFolder, *this),
      m_environment(std::move(environment)) {
    ShowCollectionPages();
}

PageContext CAllControlsSheet::pageContext(Plugin& plugin) {
    return {plugin.collection, plugin.language, plugin.documents, *this};
}

// Without an open collection the settings page is added alone, at index 0. With one it is taken
// out and added again last, so that the order is search 0, contents 1, register 2 and settings 3,
// which the activations by number rely on.
void CAllControlsSheet::ShowCollectionPages() {
    m_icon = iconResource(kIcon);
    setIcon(m_icon);
    if (!m_settingsPage.collectionOpen()) {
        addPage(&m_settingsPage);
        setActivePage(0);
        return;
    }
    m_settingsPage.setCollectionPagesShown(false);
    removePage(&m_settingsPage);
    addPage(&m_searchPage);
    addPage(&m_contentsPage);
    addPage(&m_registerPage);
    addPage(&m_settingsPage);
    // The settings page is made again first; the contents page ends up in front.
    setActivePage(3);
    setActivePage(1);
    m_settingsPage.setCollectionPagesShown(true);
}

void CAllControlsSheet::RemoveCollectionPages() {
    removePage(&m_searchPage);
    removePage(&m_contentsPage);
    removePage(&m_registerPage);
}

bool CAllControlsSheet::IndexAgain(const CollectionEntry& entry, const std::string& title,
                                   bool outlineKeywords) {
    CollectionMaker* maker = m_plugin.collectionMaker();
    return maker != nullptr && maker->indexAgain(entry, title, outlineKeywords);
}

void CAllControlsSheet::openCollection(const CollectionEntry& entry) {
    m_settingsPage.openCollection(entry);
}

bool CAllControlsSheet::OnInitDialog() {
    setIcon(m_icon);
    return PropertySheet::OnInitDialog();
}

void CAllControlsSheet::OnSize(int width, int height) {
    QWidget* window = widget();
    if (!window || window->isMinimized())
        return;
    const QSize outer = window->frameGeometry().size();
    if (outer.width() < kMinimumSize.width() || outer.height() < kMinimumSize.height()) {
        // The resize comes back here with the new size.
        const QSize frame = outer - window->size();
        // resize() takes a size without the frame, while the minimum is for the outer size. An
        // outer 300 by 400 with a frame of 10 by 30 is resized to 320 by 370, which makes 330 by
        // 400 outside.
        window->resize(std::max(outer.width(), kMinimumSize.width()) - frame.width(),
                       std::max(outer.height(), kMinimumSize.height()) - frame.height());
        return;
    }
    PropertySheet::OnSize(width, height);
    window->update();
}

// The settings page's timer: its fifth tick applies a single collection, once per window;
// every tick follows the cursor for the hover tips.
void CAllControlsSheet::OnTimer(int) {
    // The count stops at kMaximumTicks, so it passes kApplyTick once and cannot come to it again
    // until closeWindow sets it back to 0.
    if (m_tickCount < kMaximumTicks && ++m_tickCount == kApplyTick) {
        if (QWidget* window = widget()) {
            window->raise();
            window->activateWindow();
        }
        // Not when a collection just made or indexed again was opened before this tick.
        if (m_settingsPage.collectionCount() == 1 && !m_settingsPage.collectionOpen())
            m_settingsPage.apply();
    }
    followCursor();
    if (collectionChangedOnDisk())
        closeChangedCollection();
}

bool CAllControlsSheet::collectionChangedOnDisk() const {
    // A dialog or menu of ours may be reading the data set, in an event loop of its own.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    return m_settingsPage.collectionOpen() && m_collection.data.changedOnDisk();
}

void CAllControlsSheet::closeChangedCollection() {
    // What the pages hold of the data set goes before its mapping, as when the window closes.
    m_searchPage.onNavigatorClose();
    m_contentsPage.clearContents();
    m_registerPage.onNavigatorClose();
    RemoveCollectionPages();
    // With the other three pages gone, the settings page has moved from index 3 to 0.
    setActivePage(0);
    m_settingsPage.collectionClosedAsChanged();
}

// Shows a tip once the cursor has stayed at one point of the front page for more than
// kTipRestMilliseconds. m_restPoint and m_restStart carry the rest from tick to tick, and
// m_tipShown allows one tip for each rest.
void CAllControlsSheet::followCursor() {
    PropertyPage* page = activePage();
    if (!page || !page->hasWindow())
        return;
    const bool tipsAllowed = page == m_lastActivatedPage;
    const QPoint cursor = m_environment.cursorPosition();
    const std::uint32_t now = m_environment.millisecond();
    const QPoint point = page->widget()->mapFromGlobal(cursor);
    const int controlId = page->childIdAt(point);
    if (!page->widget()->rect().contains(point))
        return;
    if (!tipsAllowed || point != m_restPoint) {
        m_restStart = now;
        m_restPoint = point;
        m_tipShown = false;
        return;
    }
    // The unsigned difference stays right when the millisecond count wraps round. With a rest
    // begun at 1000, a tick at 1600 is still too early and one at 1601 is late enough.
    if (now - m_restStart <= kTipRestMilliseconds || m_tipShown)
        return;
    const QString text = tipText(controlId, point);
    // m_tipShown stays false on this way out, so later ticks try again at the same point, for
    // instance after the navigator has become the active window.
    if (text.isEmpty() || QApplication::activeWindow() != widget())
        return;
    m_tipWindow = std::make_unique<CHoverTip>(m_environment);
    const QPoint at = cursor + kTipOffset;
    m_tipWindow->ShowTip(text, at.x(), at.y());
    m_tipShown = true;
}

// A front page that is none of the first three, or no page at all, counts as the settings page.
// Where the table has no number for the place, the empty string tells followCursor to show
// nothing.
QString CAllControlsSheet::tipText(int controlId, QPoint point) const {
    const PropertyPage* active = activePage();
    TipPlace place;
    place.activePage = active == &m_searchPage     ? NavigatorPage::Search
                       : active == &m_contentsPage ? NavigatorPage::Contents
                       : active == &m_registerPage ? NavigatorPage::Register
                                                   : NavigatorPage::Settings;
    place.controlId = controlId;
    place.x = point.x();
    place.y = point.y();
    place.contentsItemChosen = m_contentsPage.selectedItem() != nullptr;
    const std::optional<int> number = tipTextNumber(place);
    return number ? languageText(m_language, *number) : QString();
}

void CAllControlsSheet::OnClose() {
    CloseNavigator();
}

void CAllControlsSheet::CloseNavigator() {
    // The marking and the open flag around the window's own share, closeWindow.
    endNavigator();
}

// The timer stops before the pages are cleared, and the window goes last. Resetting the tick count
// lets a window created later from this sheet reach kApplyTick again.
void CAllControlsSheet::closeWindow() {
    killTimer(CConfCtrlPage::kNavigatorTimer);
    m_searchPage.onNavigatorClose();
    m_contentsPage.clearContents();
    m_registerPage.onNavigatorClose();
    m_tickCount = 0;
    destroyWindow();
}

} // namespace falbrix
