/*
 * Puts the navigator sheet and the hit step bar on the screen as windows belonging to the
 * viewer's, and passes calls on to the sheet. The search page shows and hides the bar through a
 * callback, and the bar's last place is kept in a record shared by successive navigator windows.
 */
#include "plugin/navigator/ui/navigator_window.h"

#include "plugin/viewer/plugin.h"

namespace falbrix {

QWidget* viewerWindowOf(Plugin& plugin) {
    FalbrixWindow window = nullptr;
    plugin.host.guarded([&] { window = plugin.host.GetViewerWindow(); });
    // The viewer's window handles are the addresses of its widgets, in the Qt it shares.
    return reinterpret_cast<QWidget*>(window);
}

NavigatorWindow::NavigatorWindow(Plugin& plugin, TipEnvironment environment,
                                 StepBarPlace stepBarPlace)
    : m_viewerWindow(viewerWindowOf(plugin)), m_stepBarPlace(std::move(stepBarPlace)),
      m_sheet(plugin, std::move(environment)) {
    m_sheet.create(m_viewerWindow);
    QWidget* window = m_sheet.widget();
    if (!window)
        return;
    m_window = reinterpret_cast<FalbrixWindow>(window);
    window->move(kPlace);
    // Shown before it is resized, because the frame's size can be measured only once the window
    // has its decoration.
    window->show();
    // The place and size are those of the outer rectangle, frame included.
    window->resize(kSize - (window->frameGeometry().size() - window->size()));
    window->raise();
}

void NavigatorWindow::bringToTop() {
    if (QWidget* window = m_sheet.widget()) {
        window->raise();
        window->activateWindow();
    }
}

void NavigatorWindow::makeStepBar() {
    m_stepBar = std::make_unique<CHitStepBar>(&m_sheet.searchPage());
    m_stepBar->createHidden(m_viewerWindow);
    // Shown while the user searches; the focus stays where the user types.
    if (QWidget* bar = m_stepBar->widget())
        bar->setAttribute(Qt::WA_ShowWithoutActivating);
    m_sheet.searchPage().setStepBarVisibility([this](bool visible) { showStepBar(visible); });
}

// The place is stored on hiding and read on showing. A call that changes nothing returns early, so
// hiding a hidden bar does not overwrite the stored place.
void NavigatorWindow::showStepBar(bool visible) {
    QWidget* bar = m_stepBar ? m_stepBar->widget() : nullptr;
    if (!bar || visible == bar->isVisible())
        return;
    if (visible)
        bar->move(m_stepBarPlace->value_or(firstStepBarPlace(*bar)));
    else
        *m_stepBarPlace = bar->pos();
    bar->setVisible(visible);
}

QPoint NavigatorWindow::firstStepBarPlace(const QWidget& bar) const {
    if (!m_viewerWindow)
        return bar.pos();
    const QRect viewer = m_viewerWindow->geometry();
    // QRect::right() is the last column inside, hence the 1 added: a viewer at 100, 800 wide, ends
    // at 900, and an inset of 20 with a bar 60 wide would give x = 820.
    return QPoint(viewer.right() + 1 - kStepBarInset.x() - bar.width(),
                  viewer.top() + kStepBarInset.y());
}

void NavigatorWindow::openCollection(const CollectionEntry& entry) {
    m_sheet.openCollection(entry);
}

void NavigatorWindow::closeWindow() {
    m_sheet.closeWindow();
    showStepBar(false);
}

// The factory's lambda owns the place record, so it outlives each window and the next one's bar
// appears where the last was hidden. Plugin::live() is asked anew at each call.
void installNavigatorWindow(TipEnvironment environment) {
    Plugin::installNavigatorFactory(
        [environment, place = std::make_shared<std::optional<QPoint>>()] {
            return std::make_unique<NavigatorWindow>(Plugin::live(), environment, place);
        });
}

} // namespace falbrix
