#include "plugin/navigator/ui/navigator_window.h"

#include "plugin/viewer/plugin.h"

namespace falbrix {

NavigatorWindow::NavigatorWindow(Plugin& plugin, TipEnvironment environment)
    : m_sheet(plugin, std::move(environment)) {
    m_sheet.create(nullptr);
    QWidget* window = m_sheet.widget();
    if (!window)
        return;
    m_window = reinterpret_cast<FalbrixWindow>(window);
    window->move(kPlace);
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
    m_stepBar->createHidden(nullptr);
    // Shown while the user searches; the focus stays where the user types.
    if (QWidget* bar = m_stepBar->widget())
        bar->setAttribute(Qt::WA_ShowWithoutActivating);
    CHitStepBar* bar = m_stepBar.get();
    m_sheet.searchPage().setStepBarVisibility([bar](bool visible) { bar->showWindow(visible); });
}

void NavigatorWindow::closeWindow() {
    m_sheet.closeWindow();
    if (m_stepBar)
        m_stepBar->showWindow(false);
}

void installNavigatorWindow(TipEnvironment environment) {
    Plugin::installNavigatorFactory(
        [environment] { return std::make_unique<NavigatorWindow>(Plugin::live(), environment); });
}

} // namespace falbrix
