// The view under the report list: rows of one level below a heading of columns, placed by
// arithmetic rather than by a layout of every row, so that handing over 100 000 rows costs what
// handing over ten does, and drawing costs the rows in view.
//
// The vertical scroll bar counts rows: its value is the row at the top of the viewport. Rows are
// as high as the first one (uniform row heights), or, once asked, each as high as its delegate
// makes it; then the rows near the viewport (one viewport above the top row, two below it) are
// placed by their own heights and the rows beyond by the first row's, so that no place costs more
// than the rows in reach. The heading is a QHeaderView of the model's columns; the list scrolls
// sideways by pixels. Keys move the current row as in a tree of one level: Up, Down, PageUp,
// PageDown, Home and End; Left and Right scroll sideways; a typed letter finds the next row
// starting with the letters typed.
#pragma once

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <utility>
#include <vector>

class QHeaderView;

namespace falbrix {

class ReportView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // The heading takes its columns from the model.
    void setModel(QAbstractItemModel* model) override;
    QHeaderView* header() const { return m_header; }
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    int columnViewportPosition(int column) const;
    // Fits the column to the widest of the rows in view and around them, and to its heading.
    void resizeColumnToContents(int column);
    void setUniformRowHeights(bool uniform);
    bool uniformRowHeights() const { return m_uniformRowHeights; }

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void keyboardSearch(const QString& search) override;
    int sizeHintForColumn(int column) const override;
    void doItemsLayout() override;

protected:
    // The row at a height of the viewport, or -1.
    int rowAt(int y) const;
    // The first and last row the viewport shows, or -1 and -1 without rows.
    std::pair<int, int> rowsInView() const;

    void initViewItemOption(QStyleOptionViewItem* option) const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct RowPlace {
        int top = 0; // in viewport coordinates
        int height = 0;
    };

    void disconnectModel();
    int rowCount() const;
    int topRow() const;
    // What the delegate makes of the row: the highest of its cells.
    int measuredRowHeight(int row) const;
    int rowHeight(int row) const;
    RowPlace placeOf(int row) const;
    // The rows that fit into the viewport below the top row (uniform heights) or above the last
    // row (the rows' own heights): how far the scroll bar reaches and pages.
    int rowsFitting() const;
    void updateScrollBars();
    void drawRow(QPainter& painter, const QStyleOptionViewItem& rowOption, int row) const;
    // Runs a layout the model's changes asked for, before rows are placed.
    void layOutIfPending() const;

    QHeaderView* m_header;
    bool m_uniformRowHeights = true;
    int m_rowHeight = 0;           // of the first row, 0 without rows
    bool m_cursorScrolled = false; // a Left or Right key scrolled instead of moving
    bool m_updatingGeometries = false;
    QString m_typed; // what keyboardSearch looks for
    QElapsedTimer m_typedSince;
    std::vector<QMetaObject::Connection> m_modelConnections;
};

} // namespace falbrix
