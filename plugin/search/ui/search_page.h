// The navigator's full-text search page (dialog 140): the query box with its history, the
// search, and the result list whose rows open their documents in the viewer.
#pragma once

#include "plugin/framework/image_list.h"
#include "plugin/framework/property_page.h"
#include "plugin/search/result_cursor.h"
#include "plugin/search/ui/index_word_dialog.h"
#include "plugin/search/ui/result_list_bridge.h"
#include "plugin/viewer/page_context.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace falbrix {

class HitMarker;
class QueryPipeline;
class ReportList;
struct ItemChange;
struct SearchCounts;
struct SearchHints;

class CSearchCtrlPage : public PropertyPage {
public:
    static constexpr int kTemplate = 140;
    static constexpr int kClearQuery = 1036;
    static constexpr int kQueryBox = 1033;
    static constexpr int kHelp = 1075;
    static constexpr int kIndexWords = 1054;
    static constexpr int kExpand = 1026;
    static constexpr int kSearch = 1031;
    static constexpr int kStatus = 1034;
    static constexpr int kResultList = 1032;

    // query is the process's one: its term list is the navigator's; marking marks the words of
    // the rows opened.
    CSearchCtrlPage(PageContext context, QueryPipeline& query, HitMarker& marking);

    // The navigator closes: the data set is closed.
    void onNavigatorClose();
    // Lets the controls flow over the page at its current size.
    void layOutControls();
    // How the page shows and hides the hit stepping bar of its navigator.
    void setStepBarVisibility(std::function<void(bool visible)> show);

    ReportList* resultList() const;
    int lastOpenedRow() const { return m_cursor.row(); }
    // Opens the document of a document or hit row in the viewer, at page 1 or the hit's page,
    // with the query's words to be marked.
    void openResultRow(int row);
    // A result row was opened since the page was made or the navigator closed; the stepping
    // bar steps only then.
    bool resultOpened() const { return m_resultOpened; }
    // The hit stepping bar's ">>" and "<<": the selection moves to the next (or the previous)
    // hit or word row, and every row on the way is opened (ResultCursor).
    void stepForward();
    void stepBack();

    // The terms the last query's rows mark, as the term list held them.
    const std::string& hitWords() const { return m_hitWords; }
    // The column widths the row writer grew, in pixels.
    std::array<int, 3> columnWidths() const;

    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    void BindNotifications() override;
    bool OnInitDialog() override;
    // Every size the page gets, its first in the sheet too, lets the controls flow anew.
    void OnSize(int width, int height) override;

private:
    void OnSearch();
    void OnQueryEdited();
    void OnExpand();
    void OnIndexWords();
    void OnHelp();
    void OnClearQuery();
    void OnResultClicked(int row);
    void OnResultChanged(const ItemChange& change);
    void OnResultFocusLost();

    void showStepBar(bool visible);
    // The list to step through, or nullptr while there is nothing to step.
    ReportList* steppableList() const;
    // A step stands on row, coming from the row next to it: the selection moves there, the row
    // is opened and scrolled into view.
    void openStepped(ReportList& list, int row, int from);
    // The query was rejected: the code and what it means.
    void showQueryError(int code);
    void showStatus(const SearchCounts& counts, const SearchHints& hints);

    PageContext m_context;
    QueryPipeline& m_query;
    HitMarker& m_marking;
    std::function<void(bool)> m_showStepBar;
    ImageList m_images;
    CIndexWordDialog m_indexDialog;
    std::unique_ptr<ResultListWriter> m_rowWriter; // made with the list
    std::string m_hitWords;
    bool m_expand = false;
    bool m_filling = false;
    bool m_clickLatch = false;
    bool m_resultOpened = false;
    ResultCursor m_cursor; // on the row opened last
};

} // namespace falbrix
