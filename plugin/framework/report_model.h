// The rows of a report list: plain rows, and the Qt model that shows them.
#pragma once

#include "item_data.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace falbrix {

class ImageList;

struct ReportRow {
    std::vector<QString> texts; // one per column; missing columns read as empty
    int image = -1;
    ItemData data = 0;
};

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setImages(const ImageList* images);
    int insertColumn(int column, const QString& heading);
    // Inserts at the row, or at the end when the row lies past it; returns the new row's index.
    int insertRow(int row, const QString& text, int image);
    void removeAll();

    bool isRow(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }
    const ReportRow& row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    void setText(int row, int column, const QString& text);
    void setImage(int row, int image);
    void setData(int row, ItemData data) { m_rows[static_cast<size_t>(row)].data = data; }

private:
    std::vector<QString> m_headings;
    std::vector<ReportRow> m_rows;
    const ImageList* m_images = nullptr;
};

} // namespace falbrix
