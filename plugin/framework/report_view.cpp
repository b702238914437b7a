/*
 * Shows a one-level table by turning the vertical scroll bar's value, a row number, into pixel
 * positions on demand instead of storing a place for each row. doItemsLayout measures the first
 * row into m_rowHeight, updateGeometries places the heading and sets both scroll bars, and placeOf
 * and rowAt then convert between rows and viewport heights. Hit testing, selection and paging
 * build on these two, while painting walks down from the top row by itself. They need a finished
 * layout, so entry points such as visualRect and scrollTo call layOutIfPending first. Column
 * order, widths and the sideways offset live in the heading alone.
 */
#include "plugin/framework/report_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace falbrix {

ReportView::ReportView(QWidget* parent)
    : QAbstractItemView(parent), m_header(new QHeaderView(Qt::Horizontal, this)) {
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionBehavior(SelectRows);
    setHorizontalScrollMode(ScrollPerPixel);
    connect(m_header, &QHeaderView::sectionResized, this, &ReportView::scheduleDelayedItemsLayout);
    connect(m_header, &QHeaderView::sectionCountChanged, this,
            &ReportView::scheduleDelayedItemsLayout);
    // The viewport's top margin equals the heading's height, so a change in the heading's geometry
    // has to recompute it.
    connect(m_header, &QHeaderView::geometriesChanged, this, &ReportView::updateGeometries);
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this,
            &ReportView::resizeColumnToContents);
}

ReportView::~ReportView() {
    // The heading and the model outlive the view's own part: as the widget deletes its
    // children, no signal of theirs may reach it.
    disconnect(m_header, nullptr, this, nullptr);
    disconnectModel();
}

// Cuts just the connections setModel made here; those QAbstractItemView made to the same model are
// left to it.
void ReportView::disconnectModel() {
    for (const QMetaObject::Connection& connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
}

void ReportView::setModel(QAbstractItemModel* model) {
    // Done first, so that the old model can no longer ask for a layout and setting the same model
    // twice does not connect it twice.
    disconnectModel();
    QAbstractItemView::setModel(model);
    m_header->setModel(model);
    if (!model)
        return;
    // Rows inserted come through rowsInserted; a reset lays out by itself.
    for (auto changed : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::columnsInserted,
                         &QAbstractItemModel::columnsRemoved})
        m_modelConnections.push_back(
            connect(model, changed, this, &ReportView::scheduleDelayedItemsLayout));
}

int ReportView::columnWidth(int column) const {
    return m_header->sectionSize(column);
}

void ReportView::setColumnWidth(int column, int width) {
    m_header->resizeSection(column, width);
}

int ReportView::columnViewportPosition(int column) const {
    return m_header->sectionViewportPosition(column);
}

void ReportView::resizeColumnToContents(int column) {
    layOutIfPending();
    if (column < 0 || column >= m_header->count())
        return;
    const int heading = m_header->isHidden() ? 0 : m_header->sectionSizeHint(column);
    // Without rows sizeHintForColumn answers -1, so the heading's width decides, or 0 when the
    // heading is hidden.
    m_header->resizeSection(column, std::max(sizeHintForColumn(column), heading));
}

void ReportView::setUniformRowHeights(bool uniform) {
    m_uniformRowHeights = uniform;
    scheduleDelayedItemsLayout();
}

int ReportView::rowCount() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int ReportView::topRow() const {
    return verticalScrollBar()->value();
}

void ReportView::initViewItemOption(QStyleOptionViewItem* option) const {
    QAbstractItemView::initViewItemOption(option);
    // A selected row is coloured whole, its image too.
    option->showDecorationSelected =
        selectionBehavior() == SelectRows || option->showDecorationSelected;
}

// Asks the delegate for each column's size hint and keeps the largest height. Nothing is cached,
// so a call costs one hint per column. Row 0 of an empty list fails the range check, which is how
// m_rowHeight becomes 0 without rows.
int ReportView::measuredRowHeight(int row) const {
    if (row < 0 || row >= rowCount())
        return 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect.setWidth(-1); // a height is asked for, not a wrapped text
    int height = 0;
    for (int column = 0; column < m_header->count(); ++column) {
        const QModelIndex index = model()->index(row, column, rootIndex());
        height = std::max(height, itemDelegateForIndex(index)->sizeHint(option, index).height());
    }
    return height;
}

int ReportView::rowHeight(int row) const {
    return m_uniformRowHeights ? m_rowHeight : measuredRowHeight(row);
}

ReportView::RowPlace ReportView::placeOf(int row) const {
    const int top = topRow();
    // With top row 10 and a height of 20, row 12 lies at 40 and row 9 at -20.
    if (m_uniformRowHeights)
        return {(row - top) * m_rowHeight, m_rowHeight};
    // The same walk as rowAt's: rows in reach by their own heights, beyond by the first row's.
    const int reach = viewport()->height();
    int at = 0; // the top of row r
    int r = top;
    if (row >= top) {
        // Adds up real heights until two viewports are passed, then counts the rest by the first
        // row's height. With a viewport of 100, rows of 30 and a first row of 20, the seventh step
        // reaches 210, so the row ten below the top lies at 210 + 3 * 20 = 270.
        for (; r < row; ++r) {
            if (at > 2 * reach)
                return {at + (row - r) * m_rowHeight, m_rowHeight};
            at += rowHeight(r);
        }
        // A row that starts past the limit gets the first row's height, as rowAt would count it.
        return {at, at > 2 * reach ? m_rowHeight : rowHeight(row)};
    }
    // Upwards the limit is one viewport. r starts greater than row and falls by one each turn, so
    // the loop ends at row at the latest.
    for (;;) {
        if (at <= -reach)
            return {at - (r - row) * m_rowHeight, m_rowHeight};
        const int height = rowHeight(--r);
        at -= height;
        if (r == row)
            return {at, height};
    }
}

int ReportView::rowAt(int y) const {
    layOutIfPending();
    const int count = rowCount();
    // The height is a divisor below, so a list whose first row has no height has no row anywhere.
    if (count == 0 || m_rowHeight <= 0)
        return -1;
    const int top = topRow();
    int row = -1;
    if (m_uniformRowHeights) {
        // Division rounds towards zero, so heights above the viewport are shifted by one first.
        // With a height of 20, y from -1 to -20 gives top - 1, and -21 gives top - 2.
        row = y >= 0 ? top + y / m_rowHeight : top - 1 - (-y - 1) / m_rowHeight;
    } else if (y >= 0) {
        const int reach = viewport()->height();
        int at = 0;
        int r = top;
        // The limit must stay the same as in placeOf, or a row's place and the row found there
        // would disagree. If the rows run out first, r equals count and the check at the end
        // answers -1.
        for (; r < count && at <= 2 * reach; ++r) {
            const int height = rowHeight(r);
            if (y < at + height)
                return r;
            at += height;
        }
        row = r + (y - at) / m_rowHeight;
    } else {
        const int reach = viewport()->height();
        int at = 0;
        int r = top;
        // Stops at row 0 or one viewport up. From row 0 the estimate below goes negative and so
        // ends as -1.
        while (r > 0 && at > -reach) {
            at -= rowHeight(--r);
            if (y >= at)
                return r;
        }
        row = r - 1 - (at - y - 1) / m_rowHeight;
    }
    return row >= 0 && row < count ? row : -1;
}

std::pair<int, int> ReportView::rowsInView() const {
    const int first = rowAt(0);
    if (first < 0)
        return {-1, -1};
    // A miss at the bottom edge means the rows end inside the viewport, so the last row is the
    // last one shown.
    const int last = rowAt(viewport()->height() - 1);
    return {first, last >= 0 ? last : rowCount() - 1};
}

int ReportView::rowsFitting() const {
    const int room = std::max(0, viewport()->height());
    const int count = rowCount();
    if (m_rowHeight <= 0)
        return count;
    if (m_uniformRowHeights)
        return room / m_rowHeight;
    int fitting = 0;
    // Counts from the last row upwards, because the scroll bar's end must still show that row
    // whole. In a room of 100, rows of 30 use 30, 60, 90 and then 120, so three fit. The walk
    // stops after about a viewport of rows, whatever the count.
    for (int row = count - 1, used = 0; row >= 0; --row, ++fitting) {
        used += rowHeight(row);
        if (used > room)
            break;
    }
    return fitting;
}

void ReportView::updateScrollBars() {
    const int count = rowCount();
    int fitting = rowsFitting();
    // A row taller than the viewport still counts as one. With five such rows the bar then ends at
    // 4, the last row; a count of 0 would let it reach 5, where no row is.
    if (count > 0)
        fitting = std::max(1, fitting);
    QScrollBar* down = verticalScrollBar();
    // When more rows fit than there are, the maximum comes out negative; setRange then leaves 0 as
    // the one legal value.
    down->setRange(0, count - fitting);
    down->setPageStep(fitting);
    down->setSingleStep(1);

    // Sideways by pixels, a step being a share of the columns that fit.
    const int columns = m_header->count();
    int width = std::max(0, viewport()->width());
    int columnsFitting = 0;
    // Counts whole columns from the right end in their visual order, as rowsFitting does with rows
    // from the bottom.
    for (int visual = columns - 1, used = 0; visual >= 0; --visual, ++columnsFitting) {
        used += m_header->sectionSize(m_header->logicalIndex(visual));
        if (used > width)
            break;
    }
    if (columns > 0)
        columnsFitting = std::max(1, columnsFitting);
    const int length = m_header->length();
    // A scroll bar that is still showing narrows the viewport and could keep itself or the other
    // bar alive. If everything fits without bars, the full width counts: columns of 200 in a full
    // width of 210 give a range of 0, even while a bar leaves just 193.
    if (maximumViewportSize().width() >= length && down->maximum() <= 0)
        width = maximumViewportSize().width();
    QScrollBar* across = horizontalScrollBar();
    across->setPageStep(width);
    across->setRange(0, std::max(length - width, 0));
    // With a width of 300 and two columns fitting, a step is 300 / 3 = 100 pixels; it never falls
    // below 2.
    across->setSingleStep(std::max(width / (columnsFitting + 1), 2));
}

void ReportView::updateGeometries() {
    // Setting the margins and updating the heading can both lead back here, so a nested call
    // returns at once.
    if (m_updatingGeometries)
        return;
    m_updatingGeometries = true;
    int height = 0;
    if (!m_header->isHidden()) {
        height = std::max(m_header->minimumHeight(), m_header->sizeHint().height());
        height = std::min(height, m_header->maximumHeight());
    }
    // The margin comes before the viewport's geometry is read, since it moves the viewport down.
    // The heading then fills the strip this leaves above it.
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
    // The slot is protected in the heading's class, so it is called by name.
    QMetaObject::invokeMethod(m_header, "updateGeometries");
    // Runs after the margin is set, because the viewport's remaining height decides how many rows
    // fit.
    updateScrollBars();
    m_updatingGeometries = false;
    QAbstractItemView::updateGeometries();
}

void ReportView::doItemsLayout() {
    // Measured before the base layout, which updates the geometries and with them the scroll bars
    // that depend on this height.
    m_rowHeight = measuredRowHeight(0);
    QAbstractItemView::doItemsLayout();
}

// Const, so that reading methods can call it, yet it may change m_rowHeight and both scroll bars.
// Read those after this call, not before.
void ReportView::layOutIfPending() const {
    // Placing rows reads the scroll bars and the row height the layout sets.
    const_cast<ReportView*>(this)->executeDelayedItemsLayout();
}

QRect ReportView::visualRect(const QModelIndex& index) const {
    // An index of another model, or of a row that is gone, has no place and gives an empty
    // rectangle.
    if (!index.isValid() || index.model() != model() || index.row() >= rowCount())
        return {};
    layOutIfPending();
    const RowPlace place = placeOf(index.row());
    return {columnViewportPosition(index.column()), place.top, columnWidth(index.column()),
            place.height};
}

void ReportView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model() || index.row() >= rowCount())
        return;
    layOutIfPending();
    const int row = index.row();
    QScrollBar* down = verticalScrollBar();
    const int top = down->value();
    // The page step is the number of fitting rows: with top 10 and a step of 5, rows 10 to 14 need
    // no scrolling.
    if (hint == EnsureVisible && row >= top && row < top + down->pageStep()) {
        // in view already
    } else if (hint == PositionAtTop || (hint == EnsureVisible && row < top)) {
        down->setValue(row);
    } else {
        // At the bottom, or the middle with a preference for the row above.
        const int height = rowHeight(row);
        int room =
            hint == PositionAtCenter ? viewport()->height() / 2 + height - 1 : viewport()->height();
        int first = row;
        // Walks up from the row until the room is used up; the last row that fitted becomes the
        // top. With a viewport of 100 and rows of 20, row 50 goes to the bottom with row 46 on
        // top. Centred, the room is 50 + 19 = 69, so row 48 is on top and row 50 covers 40 to 60.
        if (room > height) {
            for (; first >= 0; --first) {
                room -= rowHeight(first);
                if (room < 0) {
                    ++first;
                    break;
                }
            }
        }
        // If the rows run out before the room does, first is -1, which the bar limits to 0.
        down->setValue(first);
    }

    // A cell that starts left of the viewport, or is wider than it, goes to the left edge; one cut
    // off at the right goes to the right edge. A cell of 100 at position 250 in a width of 300
    // scrolls to 50.
    const int width = viewport()->width();
    const int position = m_header->sectionPosition(index.column());
    const int cell = m_header->sectionSize(index.column());
    QScrollBar* across = horizontalScrollBar();
    if (hint == PositionAtCenter)
        across->setValue(position - (width - cell) / 2);
    else if (position - m_header->offset() < 0 || cell > width)
        across->setValue(position);
    else if (position - m_header->offset() + cell > width)
        across->setValue(position - width + cell);
}

QModelIndex ReportView::indexAt(const QPoint& point) const {
    const int row = rowAt(point.y());
    // The heading adds its own offset to x and answers -1 beside its sections, so a point right of
    // the columns hits nothing.
    const int column = m_header->logicalIndexAt(point.x());
    if (row < 0 || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

QModelIndex ReportView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    layOutIfPending();
    m_cursorScrolled = false;
    const int count = rowCount();
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        // Any key starts at the first row.
        if (count == 0 || m_header->count() == 0)
            return {};
        // The leftmost column on screen, which need not be column 0 once the user has moved
        // columns.
        return model()->index(0, m_header->logicalIndex(0), rootIndex());
    }
    const int row = current.row();
    const int page = viewport()->height();
    int target = row;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        target = std::max(row - 1, 0);
        break;
    case MoveDown:
    case MoveNext:
        target = std::min(row + 1, count - 1);
        break;
    case MovePageUp: {
        // A page is a viewport's height in pixels, measured from the current row even if that is
        // out of view. With rows of 20 and a viewport of 100, row 7 pages up to row 2. A miss
        // means the page passes the end, so the outermost row is taken.
        const int above = rowAt(placeOf(row).top - page);
        target = above < 0 ? 0 : above;
        break;
    }
    case MovePageDown: {
        const int below = rowAt(placeOf(row).top + page);
        target = below < 0 ? count - 1 : below;
        break;
    }
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = count - 1;
        break;
    case MoveLeft:
    case MoveRight: {
        QScrollBar* across = horizontalScrollBar();
        const int before = across->value();
        across->triggerAction(action == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
        // The value stays put at the end of the range; comparing it tells keyPressEvent whether
        // the key did anything.
        m_cursorScrolled = across->value() != before;
        break;
    }
    }
    return current.sibling(target, current.column());
}

int ReportView::horizontalOffset() const {
    return m_header->offset();
}

int ReportView::verticalOffset() const {
    // The bar counts rows, so its value is turned into pixels by the first row's height.
    return topRow() * m_rowHeight;
}

bool ReportView::isIndexHidden(const QModelIndex&) const {
    return false;
}

void ReportView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel() || rect.isNull())
        return;
    layOutIfPending();
    // A drag up or to the left gives a rectangle with swapped edges, so the corners are sorted
    // before they are looked up.
    const QModelIndex first =
        indexAt(QPoint(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom())));
    const QModelIndex last =
        indexAt(QPoint(std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom())));
    // With both corners beside the rows nothing is selected, but a command that clears still has
    // to drop the old selection.
    if (!first.isValid() && !last.isValid()) {
        if (command & QItemSelectionModel::Clear)
            selectionModel()->clear();
        return;
    }
    // A corner beside the rows reaches to the first or the last row.
    const QModelIndex from = first.isValid() ? first : model()->index(0, 0, rootIndex());
    const QModelIndex to =
        last.isValid() ? last
                       : model()->index(rowCount() - 1,
                                        m_header->logicalIndex(m_header->count() - 1), rootIndex());
    // Sorted again by model numbers: after columns are moved, the left corner on screen can have
    // the higher column number, and a selection range needs its smaller one first.
    const QModelIndex topLeft = model()->index(std::min(from.row(), to.row()),
                                               std::min(from.column(), to.column()), rootIndex());
    const QModelIndex bottomRight = model()->index(
        std::max(from.row(), to.row()), std::max(from.column(), to.column()), rootIndex());
    selectionModel()->select(QItemSelection(topLeft, bottomRight), command);
}

QRegion ReportView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect area = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid())
            continue;
        const RowPlace top = placeOf(range.top());
        const RowPlace bottom = placeOf(range.bottom());
        const int left = columnViewportPosition(range.left());
        const int right = columnViewportPosition(range.right()) + columnWidth(range.right());
        // A QRect made from two points includes both, hence the - 1: edges at 0 and 100 cover
        // pixels 0 to 99.
        const QRect rows(QPoint(left, top.top), QPoint(right - 1, bottom.top + bottom.height - 1));
        if (rows.intersects(area))
            region += rows;
    }
    return region;
}

// The distances are ignored, because the vertical one counts rows and not pixels. The heading
// takes the bar's new value and the whole viewport is painted afresh.
void ReportView::scrollContentsBy(int, int) {
    m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void ReportView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    // The focus frame goes across the row.
    for (const QModelIndex& index : {previous, current}) {
        // The previous index may name a row that no longer exists, which placeOf must not be asked
        // for.
        if (index.isValid() && index.row() < rowCount()) {
            const RowPlace place = placeOf(index.row());
            viewport()->update(QRect(0, place.top, viewport()->width(), place.height));
        }
    }
}

void ReportView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles) {
    // A row may have grown or shrunk: the first sets every row's height, any other its own.
    if (!m_uniformRowHeights || topLeft.row() == 0) {
        m_rowHeight = measuredRowHeight(0);
        // The number of fitting rows, and so the scroll bar's range, follows from the new height.
        updateGeometries();
        viewport()->update();
    }
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void ReportView::rowsInserted(const QModelIndex& parent, int first, int last) {
    // The layout is only scheduled, so a run of inserts ends in a single one, at the next event
    // loop pass or the next layOutIfPending.
    scheduleDelayedItemsLayout();
    QAbstractItemView::rowsInserted(parent, first, last);
}

void ReportView::paintEvent(QPaintEvent* event) {
    layOutIfPending();
    QPainter painter(viewport());
    const int count = rowCount();
    if (count == 0 || m_header->count() == 0 || m_rowHeight <= 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect area = event->rect();
    const int width = viewport()->width();
    // The bar's value is a whole row, so the top row always starts at y = 0.
    for (int row = topRow(), y = 0; row < count && y <= area.bottom(); ++row) {
        const int height = rowHeight(row);
        // Rows above the area to paint just add their height. For an area of 50 to 69 and rows of
        // 20, rows 2 and 3 from the top are drawn.
        if (y + height > area.top()) {
            option.rect = QRect(0, y, width, height);
            drawRow(painter, option, row);
        }
        y += height;
    }
}

void ReportView::drawRow(QPainter& painter, const QStyleOptionViewItem& rowOption, int row) const {
    const int columns = m_header->count();
    for (int visual = 0; visual < columns; ++visual) {
        // Cells are drawn in screen order but read from the model by their logical column.
        const int column = m_header->logicalIndex(visual);
        const QModelIndex index = model()->index(row, column, rootIndex());
        QStyleOptionViewItem cell = rowOption;
        cell.rect = QRect(columnViewportPosition(column), rowOption.rect.y(), columnWidth(column),
                          rowOption.rect.height());
        // The position is the one on screen, so that a style can shape the ends of a row to fit
        // moved columns.
        if (columns == 1)
            cell.viewItemPosition = QStyleOptionViewItem::OnlyOne;
        else if (visual == 0)
            cell.viewItemPosition = QStyleOptionViewItem::Beginning;
        else if (visual == columns - 1)
            cell.viewItemPosition = QStyleOptionViewItem::End;
        else
            cell.viewItemPosition = QStyleOptionViewItem::Middle;
        if (selectionModel()->isSelected(index))
            cell.state |= QStyle::State_Selected;
        // In an enabled list a disabled item turns grey even in an active window, so its flag is
        // tested before the window's state. A disabled list keeps the palette group it came with.
        if (rowOption.state & QStyle::State_Enabled) {
            QPalette::ColorGroup group = QPalette::Inactive;
            if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
                cell.state &= ~QStyle::State_Enabled;
                group = QPalette::Disabled;
            } else if (cell.state & QStyle::State_Active) {
                group = QPalette::Active;
            }
            cell.palette.setCurrentColorGroup(group);
        }
        // The row's own background (a style's alternate rows) under the delegate's.
        QStyleOptionViewItem background = cell;
        background.state &= ~QStyle::State_Selected;
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &background, &painter, this);
        itemDelegateForIndex(index)->paint(&painter, cell, index);
    }

    // The current row of a focused list is framed across all its columns.
    const QModelIndex current = currentIndex();
    // Without a current index, current.row() is -1 and matches no row.
    if (current.row() != row || !(hasFocus() || viewport()->hasFocus()))
        return;
    QStyleOptionFocusRect frame;
    // Takes over the row's state, palette and direction; the background and rectangle are set for
    // the frame below.
    frame.QStyleOption::operator=(rowOption);
    // Some styles draw the focus frame only when this state is set.
    frame.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup group =
        (rowOption.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const bool selected = selectionModel()->isRowSelected(row, rootIndex());
    frame.backgroundColor =
        rowOption.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
    // Starts at minus the offset, so the frame scrolls with the columns: scrolled by 50 with 400
    // pixels of columns, it covers -50 to 349.
    frame.rect =
        QRect(-m_header->offset(), rowOption.rect.y(), m_header->length(), rowOption.rect.height());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    // Cleared here as well as in moveCursor, because a key that moves no cursor never gets there
    // and would otherwise find an earlier key's flag.
    m_cursorScrolled = false;
    QAbstractItemView::keyPressEvent(event);
    // Left and Right that scrolled the list were used, though the current row stayed.
    if (m_cursorScrolled)
        event->accept();
}

// A press is passed on only when the view is idle or editing; one that comes during a drag or a
// drag selection is dropped.
void ReportView::mousePressEvent(QMouseEvent* event) {
    // A press outside the viewport (a grab, a synthesised event) picks no row out of view.
    if ((state() != NoState && state() != EditingState) ||
        !viewport()->rect().contains(event->position().toPoint()))
        return;
    QAbstractItemView::mousePressEvent(event);
}

void ReportView::keyboardSearch(const QString& search) {
    const int count = rowCount();
    if (count == 0 || m_header->count() == 0)
        return;
    const QModelIndex current = currentIndex();
    QModelIndex start = current.isValid() ? current : model()->index(0, 0, rootIndex());
    const bool continued = !search.isEmpty() && m_typedSince.isValid() &&
                           m_typedSince.elapsed() <= QApplication::keyboardInputInterval();
    // Restarted with each call, so the interval counts from the last letter and not from the
    // first.
    m_typedSince.start();
    // A new search starts below the current row; so does the same letter typed again, which
    // steps through the rows that start with it.
    bool below = false;
    if (continued) {
        m_typed += search;
    } else {
        m_typed = search;
        below = current.isValid();
    }
    // True for "aa" but not for "a" or "ab". "aa" then looks for "a" from the next row on, while
    // "ab" typed after "a" starts at the current row, which stays current if it still matches.
    const bool sameLetter = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size();
    if (sameLetter)
        below = true;
    // After the last row the search goes on at row 0.
    if (below)
        start = start.sibling(start.row() + 1 < count ? start.row() + 1 : 0, start.column());
    const QString wanted = sameLetter ? QString(m_typed.front()) : m_typed;
    // Stops at the first hit and looks at the start index's column alone; without a case flag,
    // upper and lower case match alike.
    const QModelIndexList found =
        model()->match(start, Qt::DisplayRole, wanted, 1, Qt::MatchStartsWith | Qt::MatchWrap);
    if (!found.isEmpty())
        setCurrentIndex(found.front());
}

int ReportView::sizeHintForColumn(int column) const {
    layOutIfPending();
    const int count = rowCount();
    if (count == 0)
        return -1;
    // The style and font have to be final before the delegate measures with them.
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = 0;
    auto measure = [&](int row) {
        const QModelIndex index = model()->index(row, column, rootIndex());
        width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
    };
    // The rows in view, then one below and one above them in turn, as many as the heading's
    // precision asks (every row when it is negative, those in view when it is 0).
    const auto [first, last] = rowsInView();
    const int shown = first < 0 ? 0 : last - first + 1;
    const int precision = m_header->resizeContentsPrecision();
    const int wanted = precision < 0 ? count : precision == 0 ? shown : precision;
    int measured = 0;
    // A precision below the number of rows in view measures just the first of them.
    for (int row = std::max(first, 0); measured < std::min(shown, wanted); ++row, ++measured)
        measure(row);
    // With rows 20 to 25 in view and a precision of 10, rows 26, 19, 27 and 18 follow. When one
    // side runs out, the other supplies the rest.
    for (int below = last + 1, above = std::max(first, 0) - 1;
         measured < wanted && (below < count || above >= 0); ++measured) {
        if ((measured % 2 == 1 && above >= 0) || below >= count)
            measure(above--);
        else
            measure(below++);
    }
    return width;
}

} // namespace falbrix
