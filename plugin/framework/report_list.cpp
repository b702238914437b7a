/*
 * Shows the rows of a ReportModel in a tree view and turns Qt's separate selection and current-row
 * signals into one ordered run of itemChanged signals. Item calls pass through to the model. The
 * key and mouse handlers and setItemState open a StateBatch; when the outermost one ends,
 * reportStateChanges compares the present selection and focus with those last reported and emits
 * the differences. The reported rows are kept as plain numbers, so inserted and removed rows have
 * to shift or drop them, and a model reset clears them.
 */
#include "plugin/framework/report_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace falbrix {

// Holds reports back while an instance lives. Qt signals the selection and the current row
// separately for a single click; inside a batch both end up in one report.
class ReportList::StateBatch {
public:
    explicit StateBatch(ReportList& list) : m_list(list) { ++m_list.m_batchDepth; }
    // Batches nest through the counter: only the outermost, which brings the depth back to 0,
    // reports.
    ~StateBatch() {
        if (--m_list.m_batchDepth == 0)
            m_list.reportStateChanges();
    }
    // A copy would lower the depth a second time for a single increase.
    StateBatch(const StateBatch&) = delete;
    StateBatch& operator=(const StateBatch&) = delete;

private:
    ReportList& m_list;
};

ReportList::ReportList(bool singleSelection, QWidget* parent) : QTreeView(parent), m_model(this) {
    setModel(&m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(singleSelection ? SingleSelection : ExtendedSelection);
    header()->setStretchLastSection(false);
    // A column is as narrow as it is set: pages size columns by their texts, from 20 pixels.
    header()->setMinimumSectionSize(0);
    header()->setSectionsMovable(false);
    // Covers changes made outside a batch, such as those made directly on the selection model.
    // Inside one, the batch reports at its end.
    auto report = [this] {
        if (m_batchDepth == 0)
            reportStateChanges();
    };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, report);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, report);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                shiftReportedRows(first, last - first + 1);
            });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { dropReportedRows(first, last); });
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Forgotten without a signal, as Qt's selection model drops its own state on a reset. The
        // first selection after a refill is then reported as gains alone.
        m_reportedFocus = -1;
        m_reportedSelection.clear();
    });
}

void ReportList::setSmallImages(const ImageList* images) {
    m_model.setImages(images);
}

int ReportList::insertColumn(int column, const QString& heading, int width) {
    column = m_model.insertColumn(column, heading);
    setColumnWidth(column, width);
    return column;
}

// For a column 80 wide with a limit of 120, a wanted width of 150 gives 120, while a wanted width
// of 60 leaves it at 80.
int ReportList::growColumn(int column, int wantedWidth, int widthLimit) {
    const int wanted = std::min(wantedWidth, widthLimit);
    if (wanted > columnWidth(column))
        setColumnWidth(column, wanted);
    return columnWidth(column);
}

int ReportList::headingWidth(int column) const {
    return header()->sectionSizeHint(column);
}

int ReportList::insertItem(int row, const QString& text, int image) {
    return m_model.insertRow(row, text, image);
}

void ReportList::setRows(std::unique_ptr<const ReportRows> rows) {
    m_model.setRows(std::move(rows));
}

void ReportList::deleteAllItems() {
    m_model.removeAll();
}

void ReportList::setItemText(int row, int column, const QString& text) {
    m_model.setText(row, column, text);
}

QString ReportList::itemText(int row, int column) const {
    return m_model.text(row, column);
}

void ReportList::setItemImage(int row, int image) {
    m_model.setImage(row, image);
}

int ReportList::itemImage(int row) const {
    return m_model.image(row);
}

void ReportList::setItemData(int row, ItemData data) {
    m_model.setData(row, data);
}

ItemData ReportList::itemData(int row) const {
    return m_model.itemData(row);
}

void ReportList::setItemState(int row, unsigned state, unsigned mask) {
    if (!m_model.isRow(row))
        return;
    StateBatch batch(*this);
    const QModelIndex index = m_model.index(row, 0);
    QItemSelectionModel* selection = selectionModel();
    if (mask & RowState::Selected) {
        // The Rows flag extends the change from column 0 to the whole row. Select only adds: rows
        // selected before stay selected until the caller deselects them.
        selection->select(index, ((state & RowState::Selected) ? QItemSelectionModel::Select
                                                               : QItemSelectionModel::Deselect) |
                                     QItemSelectionModel::Rows);
    }
    if (mask & RowState::Focused) {
        // A state given by the program leaves the list where it is scrolled, as a list view's
        // does: ensureVisible scrolls. (The view scrolls to a new current row by itself.)
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        // NoUpdate moves the focus and leaves the selection as it is.
        if (state & RowState::Focused)
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else if (selection->currentIndex().row() == row)
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        setAutoScroll(scrolls);
    }
}

unsigned ReportList::itemState(int row) const {
    if (!m_model.isRow(row))
        return 0;
    unsigned state = 0;
    if (currentFocus() == row)
        state |= RowState::Focused;
    if (selectionModel()->isRowSelected(row, QModelIndex()))
        state |= RowState::Selected;
    return state;
}

void ReportList::ensureVisible(int row) {
    if (m_model.isRow(row))
        scrollTo(m_model.index(row, 0));
}

int ReportList::hitTest(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void ReportList::keyPressEvent(QKeyEvent* event) {
    // Sent before the batch opens, so changes a handler makes to the list are reported at once,
    // ahead of those the key itself causes.
    emit keyDown(event->key());
    // A handler that sent the focus elsewhere took the typed character with it: the list
    // searches its rows for no letter, but still moves its selection for the other keys.
    const QString typed = event->text();
    if (!hasFocus() && !typed.isEmpty() && typed.front().isPrint())
        return;
    StateBatch batch(*this);
    QTreeView::keyPressEvent(event);
}

void ReportList::mousePressEvent(QMouseEvent* event) {
    StateBatch batch(*this);
    QTreeView::mousePressEvent(event);
}

void ReportList::mouseMoveEvent(QMouseEvent* event) {
    StateBatch batch(*this);
    QTreeView::mouseMoveEvent(event);
}

void ReportList::mouseReleaseEvent(QMouseEvent* event) {
    {
        // The inner block ends the batch before the click is signalled, so a rowClicked handler
        // runs after the itemChanged notifications of the same release.
        StateBatch batch(*this);
        QTreeView::mouseReleaseEvent(event);
    }
    if (event->button() == Qt::LeftButton)
        emit rowClicked(hitTest(event->position().toPoint()));
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event) {
    {
        StateBatch batch(*this);
        QTreeView::mouseDoubleClickEvent(event);
    }
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked(hitTest(event->position().toPoint()));
}

void ReportList::focusInEvent(QFocusEvent* event) {
    // Qt's item view picks a current row by itself when it gets the focus without having one; the
    // batch reports that like any other change.
    StateBatch batch(*this);
    QTreeView::focusInEvent(event);
}

void ReportList::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    emit focusLost();
}

void ReportList::paintEvent(QPaintEvent* event) {
    if (m_model.columnCount() > 0) {
        // Any point of a column finds its row; column 0 may be scrolled partly out of view.
        const int x = std::max(0, columnViewportPosition(0));
        const QModelIndex top = indexAt(QPoint(x, 0));
        const QModelIndex bottom = indexAt(QPoint(x, viewport()->height() - 1));
        // Without a row at the top nothing is announced. Without one at the bottom edge the rows
        // end higher up: five rows in a taller view give 0 to 4.
        if (top.isValid())
            emit rowsShown(top.row(), bottom.isValid() ? bottom.row() : m_model.rowCount() - 1);
    }
    QTreeView::paintEvent(event);
}

std::vector<int> ReportList::currentSelection() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Qt promises no order for selectedRows, and reportStateChanges runs binary searches on the
    // result.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ReportList::currentFocus() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ReportList::reportStateChanges() {
    const std::vector<int> selection = currentSelection();
    const int focus = currentFocus();
    // Copies, because the members are overwritten before the first signal. A handler that changes
    // the list starts a nested report, which compares against the updated members while this one
    // goes on with its own values.
    const std::vector<int> oldSelection = m_reportedSelection;
    const int oldFocus = m_reportedFocus;
    auto wasSelected = [&](int row) {
        return std::binary_search(oldSelection.begin(), oldSelection.end(), row);
    };
    auto isSelected = [&](int row) {
        return std::binary_search(selection.begin(), selection.end(), row);
    };
    auto oldState = [&](int row) {
        return (row == oldFocus ? RowState::Focused : 0u) |
               (wasSelected(row) ? RowState::Selected : 0u);
    };
    // States are updated as they are reported, so a handler reading the list sees the reported
    // state.
    m_reportedFocus = focus;
    m_reportedSelection = selection;

    // Moving focus and selection from row 3 to row 5: here row 3 goes from Focused and Selected to
    // Focused, the next step takes it from Focused to 0, and the last takes row 5 from 0 to both.
    for (int row : oldSelection) {
        if (!isSelected(row)) {
            const unsigned before = oldState(row);
            emit itemChanged(ItemChange{row, before, before & ~unsigned(RowState::Selected)});
        }
    }
    if (oldFocus >= 0 && oldFocus != focus) {
        // If the first step has already reported the loss of Selected, that bit is left out here,
        // so the old state matches the new state of the previous notification.
        const unsigned before =
            oldState(oldFocus) & ~(isSelected(oldFocus) ? 0u : unsigned(RowState::Selected));
        emit itemChanged(ItemChange{oldFocus, before, before & ~unsigned(RowState::Focused)});
    }
    std::vector<int> gaining;
    for (int row : selection) {
        if (!wasSelected(row))
            gaining.push_back(row);
    }
    // A row that gained only the focus is put in at its sorted place. One that was newly selected
    // as well is listed already and must not be reported twice.
    if (focus >= 0 && focus != oldFocus &&
        !std::binary_search(gaining.begin(), gaining.end(), focus))
        gaining.insert(std::lower_bound(gaining.begin(), gaining.end(), focus), focus);
    // A row that had only the focus and now has only the selection lost Focused in the step above,
    // so here its old state is masked to 0 and its new one is Selected.
    for (int row : gaining) {
        unsigned before = oldState(row);
        unsigned after =
            (row == focus ? RowState::Focused : 0u) | (isSelected(row) ? RowState::Selected : 0u);
        // A row that kept a state but lost none reports only what it gained.
        before &= after;
        emit itemChanged(ItemChange{row, before, after});
    }
}

// Keeps the reported numbers on the same rows as Qt's selection, which moves along with its rows.
// Inserting two rows at 3 turns a reported 5 into 7 and leaves 2 alone; a focus of -1 lies below
// any first row and stays.
void ReportList::shiftReportedRows(int first, int delta) {
    if (m_reportedFocus >= first)
        m_reportedFocus += delta;
    for (int& row : m_reportedSelection) {
        if (row >= first)
            row += delta;
    }
}

// Removing rows 2 to 4 turns a reported 6 into 3, forgets 3 and keeps 1. The remaining rows keep
// their ascending order, which the binary searches need.
void ReportList::dropReportedRows(int first, int last) {
    const int count = last - first + 1;
    if (m_reportedFocus > last)
        m_reportedFocus -= count;
    else if (m_reportedFocus >= first)
        m_reportedFocus = -1;
    std::vector<int> kept;
    for (int row : m_reportedSelection) {
        if (row > last)
            kept.push_back(row - count);
        else if (row < first)
            kept.push_back(row);
    }
    m_reportedSelection = kept;
}

} // namespace falbrix
