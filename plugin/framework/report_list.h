// A report-style list: rows with small images, texts per column and item data, and the
// notifications a page reacts to.
//
// Item-changed sequence. Whenever the focused or selected rows change - by an arrow or page key,
// a mouse press, or setItemState - the list reports every row whose state changed, in this order:
//   1. each row that lost the selected state, in ascending order, one notification per row;
//   2. the row that lost the focused state;
//   3. each row that gained states, in ascending order, with all states it gained in one
//      notification.
// Moving the selection from row A to row B by keyboard or mouse thus gives three notifications:
// A loses Selected, A loses Focused, B gains Focused and Selected; the third names the new row.
// When no row was focused or selected before (the first move after a fill), only the last one
// comes. Filling and emptying the list, and handing rows over, send no item-changed
// notification.
//
// Rows handed over (setRows) are read as they are drawn: before the list paints, rowsShown names
// the rows it is about to draw, so a page can fit its columns to the texts a user sees.
#pragma once

#include "plugin/framework/item_data.h"
#include "plugin/framework/report_model.h"

#include <QTreeView>
#include <memory>
#include <vector>

namespace falbrix {

class ImageList;

namespace RowState {
enum : unsigned { Focused = 0x1, Selected = 0x2 };
}

struct ItemChange {
    int row = -1;
    unsigned oldState = 0;
    unsigned newState = 0;
};

class ReportList : public QTreeView {
    Q_OBJECT
public:
    ReportList(bool singleSelection, QWidget* parent = nullptr);

    // The images stay owned by the caller and must outlive their use by the list.
    void setSmallImages(const ImageList* images);
    int insertColumn(int column, const QString& heading, int width);
    // Widens the column to the wanted width, but to no more than the limit; never narrows it.
    // Returns the column's width afterwards.
    int growColumn(int column, int wantedWidth, int widthLimit);
    // The width at which the column's heading shows its text whole.
    int headingWidth(int column) const;

    // Returns the new row's index, or -1 while the list shows handed-over rows.
    int insertItem(int row, const QString& text, int image);
    // Shows these rows instead of the list's own, replacing all rows in one step.
    void setRows(std::unique_ptr<const ReportRows> rows);
    int itemCount() const { return m_model.rowCount(); }
    void deleteAllItems();
    void setItemText(int row, int column, const QString& text);
    QString itemText(int row, int column) const;
    void setItemImage(int row, int image);
    // -1 for a row that does not exist.
    int itemImage(int row) const;
    void setItemData(int row, ItemData data);
    // 0 for a row that does not exist.
    ItemData itemData(int row) const;
    // Sets the states of `mask` (RowState bits) to those in `state`; the list stays scrolled
    // where it is (ensureVisible brings a row into view).
    void setItemState(int row, unsigned state, unsigned mask);
    unsigned itemState(int row) const;
    void ensureVisible(int row);
    // The row at a point of the list's viewport, or -1.
    int hitTest(const QPoint& point) const;

    const ReportModel& reportModel() const { return m_model; }

signals:
    // The left button was released over the list; row is -1 over empty space.
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void itemChanged(const falbrix::ItemChange& change);
    void focusLost();
    // A key went down while the list had the focus, before the list handles it. When a
    // handler moves the focus away, the list leaves a typed character alone.
    void keyDown(int key);
    // The list is about to draw rows first to last.
    void rowsShown(int first, int last);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Changes made between begin and end are reported once, in the documented order.
    class StateBatch;
    void reportStateChanges();
    void shiftReportedRows(int first, int delta);
    void dropReportedRows(int first, int last);
    std::vector<int> currentSelection() const;
    int currentFocus() const;

    ReportModel m_model;
    int m_batchDepth = 0;
    int m_reportedFocus = -1;
    std::vector<int> m_reportedSelection; // ascending
};

} // namespace falbrix
