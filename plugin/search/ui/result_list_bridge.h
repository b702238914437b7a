// The bridge from the search's result rows to the page's result list: the rows are handed to
// the list as the search wrote them, and a row's text is read from the data set only when the
// list draws it.
#pragma once

#include "plugin/framework/report_model.h"
#include "plugin/search/result_row.h"

#include <QMetaObject>

#include <array>
#include <string>
#include <vector>

namespace falbrix {

class ReportList;

class ResultListRows : public ReportRows {
public:
    // The shards must stay mapped for as long as the list shows the rows.
    ResultListRows(std::vector<ResultRow> rows, CollectionShards shards);

    int count() const override { return static_cast<int>(m_rows.size()); }
    QString text(int row, int column) const override;
    // The image of the row's kind in the page's image list.
    int image(int row) const override;
    ItemData data(int row) const override { return m_rows[static_cast<size_t>(row)].itemData; }

    // The row's text in Windows-1252, as the column width rule counts its characters.
    std::string rowBytes(int row) const;
    const std::vector<ResultRow>& rows() const { return m_rows; }

private:
    std::vector<ResultRow> m_rows;
    // Drawing a row reads its text; the page entries kept inside are no state of the list.
    mutable RowTexts m_texts;
};

// The page's row writer: hands each search's rows to the list in one piece. Column widths
// follow the texts shown: 8 pixels per character and the room of the row's image, grown to at
// most 350 pixels, never narrowed, also across searches. The first column starts as wide as
// its heading, so that the heading of an empty list reads whole.
class ResultListWriter {
public:
    static constexpr int kPixelsPerCharacter = 8;
    // The small image and its margins share the first column with the text.
    static constexpr int kImageRoom = 24;
    static constexpr int kWidestColumn = 350;
    static constexpr int kFirstColumnWidth = 20;

    // The list, with its first column inserted, must outlive the writer.
    explicit ResultListWriter(ReportList& list);
    ~ResultListWriter();
    ResultListWriter(const ResultListWriter&) = delete;
    ResultListWriter& operator=(const ResultListWriter&) = delete;
    // Where the texts of the next rows are read; set before each search.
    void setCollection(CollectionShards shards);
    // The rows the list shows; none once it was emptied.
    const std::vector<ResultRow>& rows() const;

    // The rows of one search, in list order; the list keeps them.
    void writeRows(std::vector<ResultRow> rows);

    const std::array<int, 3>& columnWidths() const { return m_columnWidth; }

private:
    const ResultListRows* shownRows() const;
    void fitColumnToRows(int first, int last);

    ReportList& m_list;
    QMetaObject::Connection m_fitting; // the list's rowsShown, for the column width
    CollectionShards m_shards;
    // The rows of the last search whose texts the width took in already: widths only grow, so
    // a row drawn again cannot widen its column.
    std::vector<bool> m_measured;
    std::array<int, 3> m_columnWidth{kFirstColumnWidth, kFirstColumnWidth, kFirstColumnWidth};
};

} // namespace falbrix
