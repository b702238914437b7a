// The navigator's full-text search page (dialog 140): the query box with its history, the
// search, and the result list whose rows open their documents in the viewer.
#pragma once

#include "property_page.h"

#include <functional>

namespace falbrix {

class Plugin;
class ReportList;

class CSearchCtrlPage : public PropertyPage {
public:
    static constexpr int kTemplate = 140;
    static constexpr int kResultList = 1032;

    explicit CSearchCtrlPage(Plugin& plugin);

    // The navigator closes: the data set is closed.
    void onNavigatorClose();
    // Lets the controls flow over the page at its current size.
    void layOutControls();
    // How the page shows and hides the hit stepping bar of its navigator.
    void setStepBarVisibility(std::function<void(bool visible)> show);

    // What the hit stepping bar steps through.
    ReportList* resultList() const;
    int lastOpenedRow() const { return m_lastOpenedRow; }
    void setLastOpenedRow(int row) { m_lastOpenedRow = row; }
    void openResultRow(int row);

private:
    Plugin& m_plugin;
    std::function<void(bool)> m_showStepBar;
    int m_lastOpenedRow = 0;
};

} // namespace falbrix
