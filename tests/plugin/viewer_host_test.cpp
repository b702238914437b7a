#include "plugin_fixture.h"
#include "viewer_host.h"

#include <gtest/gtest.h>

namespace falbrix::testing {
namespace {

class ViewerHostTest : public PluginTest {
protected:
    ViewerHostTest() {
        host.setCoreTable(viewer.coreTable());
        EXPECT_TRUE(host.importTables());
    }
    ViewerHost host;
};

// Counts how many of its kind are alive, to show that an abandoned sequence frees them.
struct Tracked {
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
    static inline int alive = 0;
};

TEST_F(ViewerHostTest, AFailureAbandonsTheRestOfTheSequenceAndFreesWhatItMade) {
    viewer.failOperation("GetMenubar");
    bool reachedTheEnd = false;
    const bool completed = host.guarded([&] {
        const Tracked tracked;
        const std::vector<int> memory(1000, 1);
        host.GetMenubar();
        reachedTheEnd = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(reachedTheEnd);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(viewer.pushedFrames(), 0u);
    EXPECT_EQ(viewer.callCount("GetActiveDocument"), 0);
}

TEST_F(ViewerHostTest, AnInnerFrameKeepsTheOuterSequenceGoing) {
    viewer.failOperation("GetMenubar");
    bool innerCompleted = true;
    const bool outerCompleted = host.guarded([&] {
        innerCompleted = host.guarded([&] { host.GetMenubar(); });
        host.GetActiveDocument();
    });
    EXPECT_FALSE(innerCompleted);
    EXPECT_TRUE(outerCompleted);
    EXPECT_EQ(viewer.maximumFrameDepth(), 2);
    EXPECT_EQ(viewer.pushedFrames(), 0u);
    EXPECT_EQ(viewer.callCount("GetActiveDocument"), 1);
}

TEST_F(ViewerHostTest, OutsideAFrameAFailedOperationAnswersItsZeroValue) {
    viewer.failOperation("GetMenubar");
    EXPECT_EQ(host.GetMenubar(), nullptr);
    EXPECT_EQ(host.GetActiveDocument(), nullptr);
}

TEST_F(ViewerHostTest, AnEmptySlotCountsAsAFailedOperation) {
    viewer.clearSlot(FALBRIX_ACRO_VIEW_NAME, kGetMenubarSlot);
    EXPECT_EQ(host.GetMenubar(), nullptr);
    bool reachedTheEnd = false;
    EXPECT_FALSE(host.guarded([&] {
        host.GetMenubar();
        reachedTheEnd = true;
    }));
    EXPECT_FALSE(reachedTheEnd);
    EXPECT_EQ(viewer.pushedFrames(), 0u);
}

TEST_F(ViewerHostTest, WithoutFramesInTheCoreTableSequencesRunUnbracketed) {
    viewer.clearSlot("core", kPushExceptionFrameSlot);
    viewer.failOperation("GetMenubar");
    bool reachedTheEnd = false;
    EXPECT_TRUE(host.guarded([&] {
        EXPECT_EQ(host.GetMenubar(), nullptr);
        reachedTheEnd = true;
    }));
    EXPECT_TRUE(reachedTheEnd);
}

TEST_F(ViewerHostTest, NoImportedTablesMeansNoCallsAndNoCrash) {
    ViewerHost empty;
    EXPECT_EQ(empty.GetActiveDocument(), nullptr);
    EXPECT_EQ(empty.AcquireWordList(nullptr, 0), 0);
    bool ran = false;
    EXPECT_TRUE(empty.guarded([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace falbrix::testing
