// The navigator as the plug-in's start and close drive it: the navigator window with its pages
// and the hit stepping bar of this start. Both are transient for the viewer's main window, so
// they stay above it on the desktop and never above other programs' windows.
#pragma once

#include "plugin/navigator/ui/hit_step_bar.h"
#include "plugin/navigator/ui/hover_tip.h"
#include "plugin/navigator/ui/navigator_sheet.h"
#include "plugin/viewer/navigator.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <memory>
#include <optional>

namespace falbrix {

class Plugin;

// Where the user left the stepping bar; kept across starts of the navigator.
using StepBarPlace = std::shared_ptr<std::optional<QPoint>>;

class NavigatorWindow : public Navigator {
public:
    // Where a start puts the window on the screen.
    static constexpr QPoint kPlace{10, 100};
    static constexpr QSize kSize{475, 540};
    // Where the stepping bar first shows: its top right corner this far in from the top right
    // corner of the viewer's client area.
    static constexpr QPoint kStepBarInset{16, 4};

    // Makes the window, shown on top at its place.
    NavigatorWindow(Plugin& plugin, TipEnvironment environment,
                    StepBarPlace stepBarPlace = std::make_shared<std::optional<QPoint>>());

    FalbrixWindow window() const override { return m_window; }
    void bringToTop() override;
    void makeStepBar() override;
    void closeWindow() override;
    void openCollection(const CollectionEntry& entry) override;

    CAllControlsSheet& sheet() { return m_sheet; }
    CHitStepBar* stepBar() const { return m_stepBar.get(); }

private:
    void showStepBar(bool visible);
    QPoint firstStepBarPlace(const QWidget& bar) const;

    QPointer<QWidget> m_viewerWindow; // none from a viewer that does not tell it
    StepBarPlace m_stepBarPlace;
    // Goes after the sheet, so no page ever reaches a destroyed bar.
    std::unique_ptr<CHitStepBar> m_stepBar;
    CAllControlsSheet m_sheet;
    FalbrixWindow m_window = nullptr; // kept: the viewer is told of it again after it closed
};

// The viewer's main window, which our windows are transient for; nullptr from a viewer that does
// not tell it.
QWidget* viewerWindowOf(Plugin& plugin);

// Makes every start of the plug-in (of the live instance and of later reloads) open this
// navigator.
void installNavigatorWindow(TipEnvironment environment = TipEnvironment::system());

} // namespace falbrix
