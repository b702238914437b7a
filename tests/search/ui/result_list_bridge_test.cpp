#include "plugin/search/ui/result_list_bridge.h"

#include "plugin/framework/report_list.h"
#include "tests/search/search_fixture.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace falbrix {
namespace {

using testing::SearchFixture;

// Record 1 of the chain is the collection's heading, so the first document is index 2.
constexpr uint32_t kShortDocument = 2;

// Document 0 has a short title and one hit page per section; document 1 sits far down the list
// with a long title, so that its rows are not on the first screen.
DataSetBuilder collection() {
    DataSetBuilder builder;
    const int first = builder.addDocument("kurz.pdf", "Kurz", 300);
    builder.addContentsEntry(first, "Anfang", 1, 1);
    builder.addContentsEntry(first, "Zweiter Teil", 1, 100);
    for (uint32_t page = 0; page < 200; ++page)
        builder.addWord(first, page, "haus");
    const int second =
        builder.addDocument("lang.pdf", "Ein sehr langer Titel eines Dokuments ganz am Ende", 1);
    builder.addWord(second, 0, "haus");
    builder.addWord(second, 0, "hausboot");
    builder.addFlatChain("Sammlung");
    return builder;
}

class ResultListBridge : public ::testing::Test {
protected:
    ResultListBridge() {
        m_list.resize(300, 200);
        m_list.show();
        m_writer.setCollection(m_data.shards());
    }
    void search(const std::string& query, bool expand = false) {
        m_data.query().parse(query);
        m_writer.writeRows(m_data.run(expand).rows);
        m_list.grab(); // draws the first screen, as the user sees it
    }
    QString shownText(int row) const { return m_list.itemText(row, 0); }
    // The column's width for rows this many characters long: as wide as they are, never
    // narrower than the heading.
    int widthFor(int characters) const {
        return std::max(m_list.headingWidth(0), ResultListWriter::kPixelsPerCharacter * characters +
                                                    ResultListWriter::kImageRoom);
    }

    // The result list's column, as the search page inserts it before it makes the writer.
    static ReportList& withColumn(ReportList& list) {
        list.insertColumn(0, QStringLiteral("Fundstellen"), ResultListWriter::kFirstColumnWidth);
        return list;
    }

    SearchFixture m_data{collection()};
    ReportList m_list{false};
    QAbstractItemModelTester m_tester{const_cast<ReportModel*>(&m_list.reportModel()),
                                      QAbstractItemModelTester::FailureReportingMode::Fatal};
    ResultListWriter m_writer{withColumn(m_list)};
};

TEST_F(ResultListBridge, RowsShowTheirTextsImagesAndPositionCodes) {
    search("haus*", true);
    // Two word rows, then the short document with 200 hit rows, then the long one with one.
    ASSERT_EQ(m_list.itemCount(), 2 + 1 + 200 + 1 + 1);
    EXPECT_EQ(shownText(0), QStringLiteral("0201 haus"));
    EXPECT_EQ(shownText(1), QStringLiteral("0001 hausboot"));
    EXPECT_EQ(m_list.itemImage(0), 1);
    EXPECT_EQ(m_list.itemData(0), 0);
    EXPECT_EQ(shownText(2), QStringLiteral("Kurz"));
    EXPECT_EQ(m_list.itemImage(2), 0);
    EXPECT_EQ(m_list.itemData(2), makeCode(kShortDocument, 0));
    EXPECT_EQ(shownText(3), QStringLiteral("Anfang"));
    EXPECT_EQ(m_list.itemImage(3), 2);
    EXPECT_EQ(shownText(3 + 99), QStringLiteral("Zweiter Teil"));
    EXPECT_EQ(m_list.itemData(3 + 99), makeCode(kShortDocument, 99));
    EXPECT_EQ(shownText(203), QStringLiteral("Ein sehr langer Titel eines Dokuments ganz am Ende"));
}

TEST(ResultListColumn, StartsAsWideAsItsHeadingUpTo350Pixels) {
    for (const QString& heading :
         {QStringLiteral("Nr"), QStringLiteral("Fundstellen"), QStringLiteral("Results"),
          QStringLiteral("Fundstellen in allen Dokumenten der Sammlung, nach Seiten geordnet")}) {
        ReportList list(false);
        list.insertColumn(0, heading, ResultListWriter::kFirstColumnWidth);
        const ResultListWriter writer(list);
        const int text = list.header()->fontMetrics().horizontalAdvance(heading);
        EXPECT_GE(list.columnWidth(0), std::min(text, ResultListWriter::kWidestColumn))
            << heading.toStdString() << " is cut";
        EXPECT_GE(list.columnWidth(0), ResultListWriter::kFirstColumnWidth);
        EXPECT_LE(list.columnWidth(0), ResultListWriter::kWidestColumn);
        EXPECT_EQ(writer.columnWidths()[0], list.columnWidth(0));
    }
}

TEST_F(ResultListBridge, ColumnFitsTheRowsShownAndNeverNarrows) {
    // Narrower than the heading, the first rows leave the column as it starts.
    ASSERT_GT(m_list.headingWidth(0), 8 * 6 + ResultListWriter::kImageRoom);
    ASSERT_LT(m_list.headingWidth(0), 8 * 12 + ResultListWriter::kImageRoom);
    search("haus");
    // The first screen holds "Kurz", "Anfang": 6 characters, 48 pixels, and the image's room.
    EXPECT_EQ(m_writer.columnWidths()[0], widthFor(6));
    EXPECT_EQ(m_list.columnWidth(0), widthFor(6));

    m_list.ensureVisible(100); // "Zweiter Teil"
    m_list.grab();
    EXPECT_EQ(m_writer.columnWidths()[0], widthFor(12));

    m_list.ensureVisible(m_list.itemCount() - 1); // the long title: 50 characters, at most 350
    m_list.grab();
    EXPECT_EQ(m_writer.columnWidths()[0], ResultListWriter::kWidestColumn);

    search("hausboot"); // a new search with short texts keeps the width
    EXPECT_EQ(m_list.itemCount(), 2);
    EXPECT_EQ(m_list.columnWidth(0), ResultListWriter::kWidestColumn);
}

TEST_F(ResultListBridge, AColumnTheUserNarrowedStaysSoWhileTheSameRowsAreDrawnAgain) {
    search("haus");
    const int fitted = m_list.columnWidth(0);
    ASSERT_EQ(fitted, widthFor(6));
    // Drags the column's right edge in the heading to the left.
    QWidget* heading = m_list.header()->viewport();
    const int y = m_list.header()->height() / 2;
    QTest::mousePress(heading, Qt::LeftButton, {}, QPoint(fitted - 1, y));
    QTest::mouseMove(heading, QPoint(fitted - 21, y));
    QTest::mouseRelease(heading, Qt::LeftButton, {}, QPoint(fitted - 21, y));
    ASSERT_EQ(m_list.columnWidth(0), fitted - 20);

    m_list.viewport()->update();
    m_list.grab();
    EXPECT_EQ(m_list.columnWidth(0), fitted - 20);
    m_list.ensureVisible(100); // "Zweiter Teil" comes into view and widens it again
    m_list.grab();
    EXPECT_EQ(m_list.columnWidth(0), widthFor(12));
}

TEST_F(ResultListBridge, ASearchWithoutRowsEmptiesTheList) {
    search("haus");
    search("dach");
    EXPECT_EQ(m_list.itemCount(), 0);
    EXPECT_EQ(m_writer.columnWidths()[0], widthFor(6));
}

} // namespace
} // namespace falbrix
