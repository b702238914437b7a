/*
 * Runs the typed query and opens its result rows in the viewer. OnSearch parses the text, runs it
 * over the collection's shards, gives the rows to m_rowWriter and opens the first one; later
 * clicks, selection moves and steps of the stepping bar all end in openResultRow. Since one user
 * action can be reported in more than one way, m_cursor remembers the current row, m_filling
 * silences selection changes while rows are written, and m_clickLatch holds back repeated clicks.
 * The row writer is made in OnInitDialog, so a search needs that to have run.
 */
#include "plugin/search/ui/search_page.h"

#include "common/text_qt/qt_codepage.h"
#include "plugin/framework/combo_box.h"
#include "plugin/framework/message_box.h"
#include "plugin/framework/report_list.h"
#include "plugin/framework/simple_controls.h"
#include "plugin/framework/wait_cursor.h"
#include "plugin/resources/resources.h"
#include "plugin/search/query_error_text.h"
#include "plugin/search/query_pipeline.h"
#include "plugin/search/search_summary.h"
#include "plugin/settings/navigator_page_layout.h"
#include "plugin/settings/ui/language_text.h"
#include "plugin/viewer/hit_marking.h"

#include <QAbstractButton>
#include <QLabel>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace falbrix {
namespace {

// The result rows' images: icons 132 to 135 at indexes 0 to 3.
constexpr int kFirstRowIcon = 132;
constexpr int kRowIcons = 4;
constexpr int kImageSize = 16;
// The help box has room for this many characters.
constexpr size_t kHelpLength = 1023;

std::string helpText(const LanguageTable& language) {
    // "%s\n\n+\t%s\n-\t%s\n \t%s\n\n\n%s\n\n*\t%s\n?\t%s\n!\t%s" over texts 66 to 73, joined
    // here rather than formatted: the texts come from a language file.
    const auto text = [&](int n) { return language.text(n); };
    std::string help = text(66) + "\n\n+\t" + text(67) + "\n-\t" + text(68) + "\n \t" + text(69) +
                       "\n\n\n" + text(70) + "\n\n*\t" + text(71) + "\n?\t" + text(72) + "\n!\t" +
                       text(73);
    // The text is still Windows-1252 here, one byte to a character, so the cut cannot split one.
    if (help.size() > kHelpLength)
        help.resize(kHelpLength);
    return help;
}

} // namespace

CSearchCtrlPage::CSearchCtrlPage(PageContext context, QueryPipeline& query, HitMarker& marking)
    : PropertyPage(kTemplate, languageText(context.language, 12)), m_context(context),
      m_query(query), m_marking(marking), m_images(kImageSize, kImageSize), m_indexDialog(context) {
    // The icons are added in ascending order because the rows name their image by index: icon 134
    // lands at index 2, which ResultListRows gives to a hit.
    for (int icon = kFirstRowIcon; icon < kFirstRowIcon + kRowIcons; ++icon)
        m_images.addIcon(iconResource(icon));
}

void CSearchCtrlPage::BindNotifications() {
    const auto onClick = [this](int id, void (CSearchCtrlPage::*handler)()) {
        QObject::connect(control<QAbstractButton>(id), &QAbstractButton::clicked, widget(),
                         [this, handler] { (this->*handler)(); });
    };
    onClick(kSearch, &CSearchCtrlPage::OnSearch);
    onClick(kExpand, &CSearchCtrlPage::OnExpand);
    onClick(kIndexWords, &CSearchCtrlPage::OnIndexWords);
    onClick(kHelp, &CSearchCtrlPage::OnHelp);
    onClick(kClearQuery, &CSearchCtrlPage::OnClearQuery);
    QObject::connect(control<ComboBox>(kQueryBox), &ComboBox::editChanged, widget(),
                     [this] { OnQueryEdited(); });
    auto* list = resultList();
    QObject::connect(list, &ReportList::rowClicked, widget(),
                     [this](int row) { OnResultClicked(row); });
    QObject::connect(list, &ReportList::itemChanged, widget(),
                     [this](const ItemChange& change) { OnResultChanged(change); });
    QObject::connect(list, &ReportList::focusLost, widget(), [this] { OnResultFocusLost(); });
}

bool CSearchCtrlPage::OnInitDialog() {
    m_context.activation.pageActivated(this);
    const LanguageTable& language = m_context.language;
    setItemText(kClearQuery, languageText(language, 13));
    setItemText(kExpand, languageText(language, 14));
    setItemText(kSearch, languageText(language, 17));
    setItemText(kIndexWords, languageText(language, 42));
    PropertyPage::OnInitDialog();
    // What was not searched as written can take a second line.
    control<QLabel>(kStatus)->setWordWrap(true);
    // Takes over the button's initial state, so that the first search agrees with what the page
    // shows even if OnExpand never ran.
    m_expand = control<QAbstractButton>(kExpand)->isChecked();
    ReportList* list = resultList();
    list->setSmallImages(&m_images);
    list->insertColumn(0, languageText(language, 18), ResultListWriter::kFirstColumnWidth);
    // The writer's constructor measures the heading of column 0 and grows that column, so the
    // column has to be inserted first.
    m_rowWriter = std::make_unique<ResultListWriter>(*list);
    list->deleteAllItems();
    setDefaultButton(kSearch);
    return true;
}

bool CSearchCtrlPage::OnSetActive() {
    PropertyPage::OnSetActive();
    m_context.activation.pageActivated(this);
    OpenCollection& collection = m_context.collection;
    // Rebuilt at each activation, so that the next search goes by the group selection as it stands
    // now. Rows already listed are not filtered again.
    collection.groupFilter.rebuild(collection.groupSelection, collection.data.shards());
    if (resultList() && resultList()->itemCount() > 0)
        showStepBar(true);
    layOutControls();
    setDefaultButton(kSearch);
    return true;
}

void CSearchCtrlPage::OnSize(int, int) {
    layOutControls();
}

// The stepping bar acts on this page's rows, so it is hidden while another page is in front;
// OnSetActive brings it back if the list has rows.
bool CSearchCtrlPage::OnKillActive() {
    showStepBar(false);
    return PropertyPage::OnKillActive();
}

void CSearchCtrlPage::onNavigatorClose() {
    // The rows read their texts from the data set: they go before its mapping does.
    if (ReportList* list = resultList())
        list->deleteAllItems();
    m_context.collection.close();
    // steppableList now returns nullptr, and the stepping bar does nothing until a row is opened
    // again.
    m_resultOpened = false;
}

// Works in two passes: the first collects the present place of each control in the template, the
// second applies the rectangles SearchPageLayout has changed. A control that is missing ends the
// first pass, so the controls are never moved in part.
void CSearchCtrlPage::layOutControls() {
    if (!hasWindow())
        return;
    std::vector<PageChild> children;
    for (const ControlTemplate& control : dialogTemplate().controls) {
        const QWidget* child = item(control.id);
        if (!child)
            return; // the window is still being made
        const QRect place = child->geometry();
        children.push_back({control.id, {place.x(), place.y(), place.width(), place.height()}});
    }
    SearchPageLayout({widget()->width(), widget()->height()}, children);
    for (const PageChild& child : children)
        item(child.controlId)
            ->setGeometry(child.rect.x, child.rect.y, child.rect.width, child.rect.height);
}

void CSearchCtrlPage::setStepBarVisibility(std::function<void(bool)> show) {
    m_showStepBar = std::move(show);
}

// Does nothing until setStepBarVisibility has supplied the callback, so the page also works
// without a stepping bar.
void CSearchCtrlPage::showStepBar(bool visible) {
    if (m_showStepBar)
        m_showStepBar(visible);
}

ReportList* CSearchCtrlPage::resultList() const {
    return control<ReportList>(kResultList);
}

// Gives three zeros before OnInitDialog has made the writer.
std::array<int, 3> CSearchCtrlPage::columnWidths() const {
    return m_rowWriter ? m_rowWriter->columnWidths() : std::array<int, 3>{};
}

// Runs one search from the text in the box to the first opened row. The old rows and documents go
// first, so a rejected query leaves an empty list and no result of the query before it.
void CSearchCtrlPage::OnSearch() {
    // Held in an optional so that the wait cursor can be ended early on the error path; otherwise
    // it lasts to the end of the method.
    std::optional<WaitCursor> waiting(std::in_place);
    auto* queryBox = control<ComboBox>(kQueryBox);
    const QString typed = queryBox->text();
    // A query goes into the history only if the same text is not there yet.
    if (queryBox->findStringExact(typed) < 0)
        queryBox->addString(typed);
    ReportList* list = resultList();
    list->deleteAllItems();
    setItemText(kStatus, QString());
    m_context.documents.CloseAllDocuments();

    // From here to the end of writing, OnResultChanged ignores the list's notifications. Each way
    // out has to clear the flag, the error return included, or moving the selection would no
    // longer open rows.
    m_filling = true;
    QueryPipeline& query = m_query;
    const int parsed = query.parse(qStringToCp1252(typed));
    // Copied now because the term list belongs to the shared pipeline, while rows of this search
    // may be opened much later and need its words for marking.
    m_hitWords = query.termList().text();
    if (parsed < 0) {
        m_filling = false;
        waiting.reset(); // the box comes with the normal cursor
        showQueryError(parsed);
        return;
    }
    const CollectionShards& shards = m_context.collection.data.shards();
    // Has to come before writeRows, whose rows read their texts from these shards.
    m_rowWriter->setCollection(shards);
    SearchResult result = query.run(shards, m_context.collection.groupFilter, m_expand);
    m_rowWriter->writeRows(std::move(result.rows));
    showStatus(result.counts, searchHints(query.queryText(), parsed));
    m_filling = false;
    m_clickLatch = false;
    // Set first: row 0 is opened here, not once more by the selection it is given.
    m_cursor.moveTo(0);
    if (list->itemCount() > 0) {
        const unsigned both = RowState::Focused | RowState::Selected;
        list->setItemState(0, both, both);
        openResultRow(0);
        list->setFocus(Qt::OtherFocusReason);
    }
    showStepBar(true);
}

void CSearchCtrlPage::showQueryError(int code) {
    // parse reports errors as negative numbers, so a code of -3 reads "Error -3", followed by a
    // colon and the meaning if the language file has one.
    QString text = QStringLiteral("Error %1").arg(code);
    // A language file without the meanings leaves the code alone, as the box always said it.
    const std::string& meaning = m_context.language.text(queryErrorTextNumber(code));
    if (!meaning.empty())
        text += QStringLiteral(": ") + cp1252ToQString(meaning);
    messageBox(widget(), text, QStringLiteral("Info"));
}

void CSearchCtrlPage::showStatus(const SearchCounts& counts, const SearchHints& hints) {
    setItemText(kStatus, cp1252ToQString(statusLine(statusLineTexts(m_context.language),
                                                    counts.documentRows, counts.hitRows, hints)));
}

// Makes Search the default button again, so that Enter in the query box starts the search.
void CSearchCtrlPage::OnQueryEdited() {
    setDefaultButton(kSearch);
}

// Only stores the choice: the rows on show stay as they are, and the next OnSearch passes it to
// the pipeline.
void CSearchCtrlPage::OnExpand() {
    m_expand = control<QAbstractButton>(kExpand)->isChecked();
}

// Appends the chosen word to the query, with a space if there is text already: "red" and a chosen
// "house" become "red house". Cancel leaves the query alone.
void CSearchCtrlPage::OnIndexWords() {
    if (m_indexDialog.runModal(widget()) == IdOk) {
        auto* queryBox = control<ComboBox>(kQueryBox);
        QString query = queryBox->text();
        if (!query.isEmpty())
            query += QLatin1Char(' ');
        queryBox->setText(query + cp1252ToQString(m_indexDialog.chosenWord()));
    }
    // The dialog announced itself as the active page when it opened, so this page has to announce
    // itself again.
    m_context.activation.pageActivated(this);
    focusNextItem();
    focusNextItem();
}

void CSearchCtrlPage::OnHelp() {
    messageBox(widget(), cp1252ToQString(helpText(m_context.language)),
               languageText(m_context.language, 65));
}

void CSearchCtrlPage::OnClearQuery() {
    control<ComboBox>(kQueryBox)->setText(QString());
    focusItem(kQueryBox);
}

// The one place where a row turns into an open document. A row outside the list, a word row or a
// row with item data 0 opens nothing and leaves m_resultOpened as it was.
void CSearchCtrlPage::openResultRow(int row) {
    if (!resultList())
        return;
    const std::vector<ResultRow>& rows = m_rowWriter->rows();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    const ResultRow& opened = rows[static_cast<size_t>(row)];
    if (opened.kind == RowKind::Word || opened.itemData == 0)
        return;
    const SplitCode at = splitCode(opened.itemData);
    // The page in the item data counts from 0 and the viewer's from 1: a hit with page 4 opens at
    // page 5, a document row at page 1.
    const int32_t page = opened.kind == RowKind::Document ? 1 : static_cast<int32_t>(at.page) + 1;
    // Set before the document is opened, so that the words of this query are in place when it
    // comes up.
    m_marking.setMarkWords(m_hitWords);
    m_context.documents.OpenAtHit(static_cast<int32_t>(at.document),
                                  m_context.collection.documentPath(at.document), page);
    m_resultOpened = true;
}

ReportList* CSearchCtrlPage::steppableList() const {
    return m_resultOpened ? resultList() : nullptr;
}

// The cursor decides which rows a step visits and calls back for them. Going forward, the row left
// behind is the one above: for row 5 it is row 4, while stepBack names row 6.
void CSearchCtrlPage::stepForward() {
    if (ReportList* list = steppableList())
        m_cursor.stepForward(m_rowWriter->rows(),
                             [&](int row) { openStepped(*list, row, row - 1); });
}

void CSearchCtrlPage::stepBack() {
    if (ReportList* list = steppableList())
        m_cursor.stepBack(m_rowWriter->rows(), [&](int row) { openStepped(*list, row, row + 1); });
}

void CSearchCtrlPage::openStepped(ReportList& list, int row, int from) {
    const unsigned both = RowState::Focused | RowState::Selected;
    // The old row is deselected explicitly, because setting the state of one row here is not
    // relied on to clear another.
    list.setItemState(from, 0, both);
    list.setItemState(row, both, both);
    openResultRow(row);
    list.ensureVisible(row);
}

// Opens the clicked row even if the selection does not change, as with a click on row 0 right
// after a search, where OnResultChanged stays silent. After that the latch holds further clicks
// back, and moves to other rows open through OnResultChanged.
void CSearchCtrlPage::OnResultClicked(int row) {
    if (m_clickLatch)
        return;
    m_cursor.moveTo(row);
    openResultRow(row);
    m_clickLatch = true;
}

void CSearchCtrlPage::OnResultChanged(const ItemChange& change) {
    if (m_filling)
        return;
    // The row that becomes the current, selected one opens, whatever moved it there (an arrow,
    // Shift with an arrow, a page key, the mouse). Counting the notifications since the last
    // open instead falls out of step with the selection after a move that reports fewer of
    // them (Shift with an arrow), and then opens the row before the selected one at every move.
    constexpr unsigned current = RowState::Focused | RowState::Selected;
    // Both flags have to be set now and not both before: a row going from focused to focused and
    // selected counts, one that had both already does not.
    const bool becomesCurrent =
        (change.newState & current) == current && (change.oldState & current) != current;
    // The cursor's row is left out because the search or a click has already opened it.
    if (becomesCurrent && change.row != m_cursor.row()) {
        m_cursor.moveTo(change.row);
        openResultRow(change.row);
    }
}

// Releases the latch, so that the first click after coming back to the list can open the selected
// row once more.
void CSearchCtrlPage::OnResultFocusLost() {
    m_clickLatch = false;
}

} // namespace falbrix
