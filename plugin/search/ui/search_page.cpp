#include "search_page.h"

#include "language_text.h"
#include "plugin.h"
#include "report_list.h"

namespace falbrix {

CSearchCtrlPage::CSearchCtrlPage(Plugin& plugin)
    : PropertyPage(kTemplate, languageText(plugin.language, 12)), m_plugin(plugin) {}

void CSearchCtrlPage::onNavigatorClose() {
    m_plugin.collection.close();
    m_plugin.records.resultOpened = false;
}

void CSearchCtrlPage::layOutControls() {}

void CSearchCtrlPage::setStepBarVisibility(std::function<void(bool)> show) {
    m_showStepBar = std::move(show);
}

ReportList* CSearchCtrlPage::resultList() const {
    return control<ReportList>(kResultList);
}

void CSearchCtrlPage::openResultRow(int) {}

} // namespace falbrix
