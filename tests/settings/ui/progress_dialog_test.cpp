/*
 * Checks the progress window: its caption and size, a bar that keeps the range 0 to 100, and a
 * position worked out as the percentage of steps done. A test sets the total once and then calls
 * step, reading the bar after each call; positionsFor does this for the tests that compare
 * positions. The remaining tests look at the state right after construction and at the window's
 * removal.
 */
#include "plugin/framework/simple_controls.h"
#include "plugin/settings/ui/progress_dialog.h"

#include <gtest/gtest.h>
#include <vector>

namespace falbrix {
namespace {

// Returns the bar's position after each step, so element 0 belongs to the first step; step must
// return 0 every time.
std::vector<int> positionsFor(int total, int steps) {
    ProgressDialog progress(QStringLiteral("Inhalt wird aufgebaut"));
    progress.setTotal(total);
    std::vector<int> positions;
    for (int step = 0; step < steps; ++step) {
        EXPECT_EQ(progress.step(), 0);
        positions.push_back(progress.bar()->position());
    }
    return positions;
}

TEST(ProgressDialogTest, IsMadeAtOnceVisibleWithItsCaptionAndABarFrom0To100) {
    ProgressDialog progress(QStringLiteral("Bitte warten"));
    ASSERT_TRUE(progress.hasWindow());
    EXPECT_TRUE(progress.widget()->isVisible());
    EXPECT_EQ(progress.title(), QStringLiteral("Bitte warten"));
    ASSERT_NE(progress.bar(), nullptr);
    EXPECT_EQ(progress.bar()->minimum(), 0);
    EXPECT_EQ(progress.bar()->maximum(), 100);
    EXPECT_EQ(progress.bar()->position(), 0);
    EXPECT_EQ(progress.total(), 100);
    EXPECT_EQ(progress.widget()->size(), progress.templateSize());
}

TEST(ProgressDialogTest, StepsShowThePercentageTruncated) {
    // One step of three is 33.3 and two are 66.6; both lose their fraction instead of being
    // rounded, which would give 67.
    EXPECT_EQ(positionsFor(3, 3), (std::vector<int>{33, 66, 100}));
    const std::vector<int> forty = positionsFor(40, 40);
    // Index 9 is the tenth step, and 10 of 40 is 25 percent.
    EXPECT_EQ(forty[9], 25);
    EXPECT_EQ(forty[39], 100);
}

TEST(ProgressDialogTest, TotalsAbove16BitsStillGivePercentages) {
    // 70000 does not fit into 16 bits and would be cut to 4464, so the bar would be full long
    // before step 35000 instead of at half.
    const std::vector<int> positions = positionsFor(70000, 35000);
    EXPECT_EQ(positions.back(), 50);
    ProgressDialog progress(QStringLiteral("x"));
    progress.setTotal(70000);
    EXPECT_EQ(progress.bar()->maximum(), 100) << "the range was set before the total";
}

TEST(ProgressDialogTest, StepsBeyondTheTotalAndATotalOfZeroShowAFullBar) {
    EXPECT_EQ(positionsFor(2, 4), (std::vector<int>{50, 100, 100, 100}));
    EXPECT_EQ(positionsFor(0, 1), std::vector<int>{100});
    // A negative total leaves the bar at 0, whereas a total of zero fills it.
    EXPECT_EQ(positionsFor(-5, 1), std::vector<int>{0});
    EXPECT_EQ(positionsFor(0, 0), std::vector<int>{});
}

TEST(ProgressDialogTest, CallerCentresShowsAndDestroysIt) {
    auto progress = std::make_unique<ProgressDialog>(QStringLiteral("x"));
    progress->centerWindow();
    progress->showWindow();
    EXPECT_TRUE(progress->widget()->isVisible());
    // Removes the window but not the object, which can still be asked whether it has one.
    progress->destroyWindow();
    EXPECT_FALSE(progress->hasWindow());
}

} // namespace
} // namespace falbrix
