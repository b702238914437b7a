/*
 * Serves a flat table to a Qt view from one of two sources: rows kept here in m_rows, or a
 * ReportRows object in m_handedRows that is asked on demand. While m_handedRows is set, row counts
 * and row reads go to it and the row edits do nothing. Changes in the number of rows or columns
 * sit between matching begin and end calls, so that attached views and persistent indexes follow
 * them. data() reads through text() and image(), so a view and a direct caller get the same
 * answers.
 */
#include "plugin/framework/report_model.h"

#include "plugin/framework/image_list.h"

#include <algorithm>

namespace falbrix {

int ReportModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a flat table have no children.
    if (parent.isValid())
        return 0;
    return m_handedRows ? m_handedRows->count() : static_cast<int>(m_rows.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !isRow(index.row()))
        return QVariant();
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::DecorationRole && index.column() == 0 && m_images) {
        const QPixmap picture = m_images->pixmap(image(index.row()));
        // A null picture becomes an empty value, which tells the view that the row has no
        // decoration.
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    return QVariant();
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(m_headings.size()))
        return QVariant();
    return m_headings[static_cast<size_t>(section)];
}

void ReportModel::setImages(const ImageList* images) {
    m_images = images;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

int ReportModel::insertColumn(int column, const QString& heading) {
    column = std::clamp(column, 0, columnCount());
    beginInsertColumns(QModelIndex(), column, column);
    m_headings.insert(m_headings.begin() + column, heading);
    // Texts from the new column on move one place right: {a, b} with a column inserted at 1
    // becomes {a, empty, b}. A row holding just {a} stays short, since its column 1 reads as empty
    // anyway.
    for (ReportRow& shifted : m_rows) {
        if (static_cast<size_t>(column) < shifted.texts.size())
            shifted.texts.insert(shifted.texts.begin() + column, QString());
    }
    endInsertColumns();
    return column;
}

void ReportModel::setRows(std::unique_ptr<const ReportRows> rows) {
    beginResetModel();
    m_rows.clear();
    // Destroys rows handed over earlier, so a pointer got from handedRows() ends here. Null leaves
    // the model empty and open to edits.
    m_handedRows = std::move(rows);
    endResetModel();
}

void ReportModel::removeAll() {
    beginResetModel();
    m_rows.clear();
    m_handedRows.reset();
    endResetModel();
}

int ReportModel::insertRow(int row, const QString& text, int image) {
    if (m_handedRows)
        return -1;
    row = std::clamp(row, 0, rowCount());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(m_rows.begin() + row, ReportRow{{text}, image, 0});
    endInsertRows();
    return row;
}

void ReportModel::setText(int row, int column, const QString& text) {
    if (!isOwnRow(row) || column < 0)
        return;
    std::vector<QString>& texts = m_rows[static_cast<size_t>(row)].texts;
    if (static_cast<size_t>(column) >= texts.size())
        texts.resize(static_cast<size_t>(column) + 1);
    texts[static_cast<size_t>(column)] = text;
    // A text past the last heading is stored, but there is no index to signal it with.
    if (column < columnCount())
        emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

void ReportModel::setImage(int row, int image) {
    if (!isOwnRow(row))
        return;
    m_rows[static_cast<size_t>(row)].image = image;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}

// Emits nothing, because data() shows this value under no role.
void ReportModel::setData(int row, ItemData data) {
    if (isOwnRow(row))
        m_rows[static_cast<size_t>(row)].data = data;
}

QString ReportModel::text(int row, int column) const {
    if (!isRow(row) || column < 0)
        return QString();
    if (m_handedRows)
        return m_handedRows->text(row, column);
    const std::vector<QString>& texts = m_rows[static_cast<size_t>(row)].texts;
    return static_cast<size_t>(column) < texts.size() ? texts[static_cast<size_t>(column)]
                                                      : QString();
}

int ReportModel::image(int row) const {
    if (!isRow(row))
        return -1;
    return m_handedRows ? m_handedRows->image(row) : m_rows[static_cast<size_t>(row)].image;
}

ItemData ReportModel::itemData(int row) const {
    if (!isRow(row))
        return 0;
    return m_handedRows ? m_handedRows->data(row) : m_rows[static_cast<size_t>(row)].data;
}

} // namespace falbrix
