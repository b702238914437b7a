// The rows of a report list: the list's own rows, filled one by one, or rows handed over in one
// piece that are read only when the list shows them; and the Qt model that shows either.
#pragma once

#include "plugin/framework/item_data.h"

#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <vector>

namespace falbrix {

class ImageList;

struct ReportRow {
    std::vector<QString> texts; // one per column; missing columns read as empty
    int image = -1;
    ItemData data = 0;
};

// Rows a list shows without copying them: the list asks for a row's text only when it draws
// that row, so a list of 100 000 rows costs what its rows cost and a screenful of texts.
class ReportRows {
public:
    virtual ~ReportRows() = default;
    virtual int count() const = 0;
    // Only asked for rows 0 to count() - 1.
    virtual QString text(int row, int column) const = 0;
    virtual int image(int row) const = 0;
    virtual ItemData data(int row) const = 0;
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

    // Replaces every row by the handed-over rows, in one reset. Until the next removeAll the
    // rows are theirs: the editing calls below leave them alone (insertRow answers -1).
    void setRows(std::unique_ptr<const ReportRows> rows);
    const ReportRows* handedRows() const { return m_handedRows.get(); }
    // Removes every row, the list's own and handed-over ones.
    void removeAll();

    // Inserts at the row, or at the end when the row lies past it; returns the new row's index.
    int insertRow(int row, const QString& text, int image);
    void setText(int row, int column, const QString& text);
    void setImage(int row, int image);
    void setData(int row, ItemData data);

    bool isRow(int row) const { return row >= 0 && row < rowCount(); }
    // Empty, -1 and 0 for a row that does not exist.
    QString text(int row, int column) const;
    int image(int row) const;
    ItemData itemData(int row) const;

private:
    bool isOwnRow(int row) const {
        return !m_handedRows && row >= 0 && row < static_cast<int>(m_rows.size());
    }

    std::vector<QString> m_headings;
    std::vector<ReportRow> m_rows;
    std::unique_ptr<const ReportRows> m_handedRows;
    const ImageList* m_images = nullptr;
};

} // namespace falbrix
