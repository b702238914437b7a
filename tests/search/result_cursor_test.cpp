#include "plugin/search/result_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace falbrix {
namespace {

// A list written as letters: D a document row, H a hit row, W a word row.
std::vector<ResultRow> rowsOf(const std::string& kinds) {
    std::vector<ResultRow> rows;
    for (const char kind : kinds) {
        ResultRow row{};
        row.kind = kind == 'D' ? RowKind::Document : kind == 'H' ? RowKind::Hit : RowKind::Word;
        rows.push_back(row);
    }
    return rows;
}

enum class Step { Forward, Back };

// The rows a step from `from` opens, in order.
std::vector<int> opened(const std::string& kinds, int from, Step step) {
    const std::vector<ResultRow> rows = rowsOf(kinds);
    ResultCursor cursor;
    cursor.moveTo(from);
    std::vector<int> rowsOpened;
    const auto open = [&](int row) {
        EXPECT_EQ(cursor.row(), row) << "the cursor stands on a row before it is opened";
        rowsOpened.push_back(row);
    };
    if (step == Step::Forward)
        cursor.stepForward(rows, open);
    else
        cursor.stepBack(rows, open);
    if (!rowsOpened.empty()) {
        EXPECT_EQ(cursor.row(), rowsOpened.back()) << "the step ends on the row opened last";
    }
    return rowsOpened;
}

TEST(ResultCursor, StepsOpenEveryRowOnTheWayAndEndOnAHitOrWordRowOrAnEnd) {
    using Rows = std::vector<int>;
    struct Case {
        const char* kinds;
        int from;
        Step step;
        Rows opened;
    };
    const Case cases[] = {
        {"DHHDH", 0, Step::Forward, {1}},
        {"DHHDH", 2, Step::Forward, {3, 4}},    // the document row is opened on the way
        {"DHHDH", 4, Step::Forward, {4}},       // on the last row: that row again
        {"DHHD", 2, Step::Forward, {3}},        // a document row at the end ends the step
        {"DHDDH", 1, Step::Forward, {2, 3, 4}}, // document rows one after the other
        {"WWDHH", 1, Step::Forward, {2, 3}},
        {"DHHDH", 4, Step::Back, {3, 2}}, // the first document's last hit row
        {"DHHDH", 1, Step::Back, {0}},    // row 0 is a document row and ends the step
        {"DHHDH", 0, Step::Back, {0}},    // on row 0: row 0 again
        {"WDHH", 2, Step::Back, {1, 0}},  // over the document row, onto the word row
        {"DHWH", 1, Step::Forward, {2}},  // a word row stops a step
        {"", 0, Step::Forward, {}},
        {"", 0, Step::Back, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(opened(c.kinds, c.from, c.step), c.opened)
            << c.kinds << " from " << c.from << (c.step == Step::Forward ? " >>" : " <<");
    }
}

TEST(ResultCursor, EachMoveStartsFromWhereOpeningARowLeftTheCursor) {
    // Opening a row can move the cursor (a selection change opens another row): the step goes
    // on from there.
    const std::vector<ResultRow> rows = rowsOf("DHDHDH");
    ResultCursor cursor;
    std::vector<int> rowsOpened;
    cursor.stepForward(rows, [&](int row) {
        rowsOpened.push_back(row);
        if (row == 1)
            cursor.moveTo(3);
    });
    EXPECT_EQ(rowsOpened, std::vector<int>{1}) << "row 1 is a hit row: the step ends there";
    EXPECT_EQ(cursor.row(), 3);

    rowsOpened.clear();
    cursor.moveTo(1);
    cursor.stepForward(rows, [&](int row) {
        rowsOpened.push_back(row);
        if (row == 2)
            cursor.moveTo(3);
    });
    EXPECT_EQ(rowsOpened, (std::vector<int>{2, 4, 5}));
}

} // namespace
} // namespace falbrix
