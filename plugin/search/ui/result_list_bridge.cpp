/*
 * Feeds search results to the list and widens its first column to fit. writeRows wraps the rows
 * and the shards in a ResultListRows, which the list owns; when the list reports which rows it
 * shows, fitColumnToRows measures just those. setCollection has to come before writeRows, which
 * passes on the shards held at that moment.
 */
#include "plugin/search/ui/result_list_bridge.h"

#include "common/text_qt/qt_codepage.h"
#include "plugin/framework/report_list.h"

#include <QObject>
#include <algorithm>
#include <memory>
#include <utility>

namespace falbrix {
namespace {

// The result list's images, icons 132 to 135 at indexes 0 to 3.
constexpr int kDocumentImage = 0;
constexpr int kWordImage = 1;
constexpr int kHitImage = 2;

} // namespace

ResultListRows::ResultListRows(std::vector<ResultRow> rows, CollectionShards shards)
    : m_rows(std::move(rows)), m_texts(std::move(shards)) {}

int ResultListRows::image(int row) const {
    switch (m_rows[static_cast<size_t>(row)].kind) {
    case RowKind::Document:
        return kDocumentImage;
    case RowKind::Hit:
        return kHitImage;
    case RowKind::Word:
        break;
    }
    return kWordImage;
}

QString ResultListRows::text(int row, int column) const {
    return column == 0 ? cp1252ToQString(rowBytes(row)) : QString();
}

std::string ResultListRows::rowBytes(int row) const {
    return m_texts.text(m_rows[static_cast<size_t>(row)]);
}

ResultListWriter::ResultListWriter(ReportList& list) : m_list(list) {
    m_columnWidth[0] = m_list.growColumn(0, m_list.headingWidth(0), kWidestColumn);
    m_fitting = QObject::connect(&list, &ReportList::rowsShown, &list,
                                 [this](int first, int last) { fitColumnToRows(first, last); });
}

ResultListWriter::~ResultListWriter() {
    // The lambda holds this, and the list outlives the writer, so the connection would otherwise
    // call into a destroyed object.
    QObject::disconnect(m_fitting);
}

void ResultListWriter::setCollection(CollectionShards shards) {
    m_shards = std::move(shards);
}

void ResultListWriter::writeRows(std::vector<ResultRow> rows) {
    // Reset before the rows are handed over, as the list may report shown rows at once and the fit
    // reads these marks.
    m_measured.assign(rows.size(), false);
    m_list.setRows(std::make_unique<ResultListRows>(std::move(rows), m_shards));
}

const ResultListRows* ResultListWriter::shownRows() const {
    return dynamic_cast<const ResultListRows*>(m_list.reportModel().handedRows());
}

const std::vector<ResultRow>& ResultListWriter::rows() const {
    // Static, so that the reference returned for an emptied list stays valid.
    static const std::vector<ResultRow> kNone;
    const ResultListRows* shown = shownRows();
    return shown ? shown->rows() : kNone;
}

void ResultListWriter::fitColumnToRows(int first, int last) {
    const ResultListRows* rows = shownRows();
    if (!rows)
        return;
    // last is inclusive: rows 0 to 19 reported for a list of 5 give an end of 5.
    const int end = std::min({last + 1, rows->count(), static_cast<int>(m_measured.size())});
    for (int row = std::max(first, 0); row < end; ++row) {
        if (m_measured[static_cast<size_t>(row)])
            continue;
        m_measured[static_cast<size_t>(row)] = true;
        const auto characters = static_cast<int>(rows->rowBytes(row).size());
        // 20 characters ask for 8 * 20 + 24 = 184 pixels; 41 would ask for 352 and are held at
        // 350.
        m_columnWidth[0] =
            m_list.growColumn(0, kPixelsPerCharacter * characters + kImageRoom, kWidestColumn);
    }
}

} // namespace falbrix
