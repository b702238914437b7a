#include "report_model.h"

#include "image_list.h"

namespace falbrix {

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !isRow(index.row()))
        return QVariant();
    const ReportRow& shown = row(index.row());
    const auto column = static_cast<size_t>(index.column());
    if (role == Qt::DisplayRole)
        return column < shown.texts.size() ? shown.texts[column] : QString();
    if (role == Qt::DecorationRole && column == 0 && m_images) {
        const QPixmap image = m_images->pixmap(shown.image);
        return image.isNull() ? QVariant() : QVariant(image);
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
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

int ReportModel::insertColumn(int column, const QString& heading) {
    column = std::clamp(column, 0, columnCount());
    beginInsertColumns(QModelIndex(), column, column);
    m_headings.insert(m_headings.begin() + column, heading);
    for (ReportRow& shifted : m_rows) {
        if (static_cast<size_t>(column) < shifted.texts.size())
            shifted.texts.insert(shifted.texts.begin() + column, QString());
    }
    endInsertColumns();
    return column;
}

int ReportModel::insertRow(int row, const QString& text, int image) {
    row = std::clamp(row, 0, rowCount());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(m_rows.begin() + row, ReportRow{{text}, image, 0});
    endInsertRows();
    return row;
}

void ReportModel::removeAll() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ReportModel::setText(int row, int column, const QString& text) {
    if (!isRow(row) || column < 0)
        return;
    std::vector<QString>& texts = m_rows[static_cast<size_t>(row)].texts;
    if (static_cast<size_t>(column) >= texts.size())
        texts.resize(static_cast<size_t>(column) + 1);
    texts[static_cast<size_t>(column)] = text;
    if (column < columnCount())
        emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

void ReportModel::setImage(int row, int image) {
    if (!isRow(row))
        return;
    m_rows[static_cast<size_t>(row)].image = image;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}

} // namespace falbrix
