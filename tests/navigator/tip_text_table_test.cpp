// Which tip each control of the navigator's pages shows, each condition on both sides of its
// boundary.
#include "plugin/navigator/tip_text_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace falbrix {
namespace {

using Page = NavigatorPage;

// A place on a page and the number of the tip expected there; an empty optional means that no tip
// is shown.
struct Row {
    TipPlace place;
    std::optional<int> text;
};

TEST(TipTextTableTest, EveryRowAtItsBoundary) {
    const std::optional<int> none;
    // Neighbouring rows differ in one value: control 1033 has no tip at x 417 and tip 55 at 418.
    // The last value of a place is a flag that most rows leave at its default. Control 1015 shows
    // 59 at y 50 with either flag, but at 51 it shows 58 without the flag and nothing with it.
    const std::vector<Row> rows{
        {{Page::Search, 1031, 5, 5}, 52},
        {{Page::Search, 1036, 300, 300}, 74},
        {{Page::Register, 1036, 50, 50}, 60},
        {{Page::Register, 1036, 51, 50}, none},
        {{Page::Register, 1036, 50, 51}, none},
        {{Page::Contents, 1036, 10, 10}, none},
        {{Page::Search, 1054, 5, 5}, 54},
        {{Page::Search, 1033, 417, 10}, none},
        {{Page::Search, 1033, 418, 10}, 55},
        {{Page::Search, 1032, 10, 105}, 56},
        {{Page::Search, 1032, 10, 106}, none},
        {{Page::Search, 1026, 5, 5}, 57},
        {{Page::Search, 1075, 5, 5}, 65},
        {{Page::Contents, 1015, 10, 50, true}, 59},
        {{Page::Contents, 1015, 10, 50, false}, 59},
        {{Page::Contents, 1015, 10, 51, false}, 58},
        {{Page::Contents, 1015, 10, 51, true}, none},
        {{Page::Settings, 1038, 369, 30}, none},
        {{Page::Settings, 1038, 370, 30}, 61},
        {{Page::Settings, 1076, 5, 5}, 75},
        {{Page::Settings, 1027, 5, 5}, 62},
        {{Page::Settings, 1085, 5, 5}, 44},
        {{Page::Settings, 1077, 100, 200}, none},
        {{Page::Settings, 0, 100, 200}, none},
    };
    for (const Row& row : rows) {
        // A mismatch does not end the loop, so one run reports all wrong rows, each with its
        // control and point.
        EXPECT_EQ(tipTextNumber(row.place), row.text)
            << "control " << row.place.controlId << " at " << row.place.x << "," << row.place.y;
    }
}

} // namespace
} // namespace falbrix
