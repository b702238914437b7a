/*
 * Runs ViewerHost against the fixture's simulated viewer, whose operations can be made to fail and
 * whose table slots can be emptied. The tests follow one failure through guarded(): inside a frame
 * it ends the sequence and makes guarded() return false, while outside a frame the call just
 * returns its zero value. The viewer's counters of calls and frames show what reached it and that
 * no frame is left pushed.
 */
#include "plugin/viewer/viewer_host.h"
#include "tests/plugin/plugin_fixture.h"

#include <gtest/gtest.h>

namespace falbrix::testing {
namespace {

class ViewerHostTest : public PluginTest {
protected:
    // The core table is handed over before the import, and each test starts with the tables
    // imported. EXPECT is used because googletest's fatal ASSERT macros cannot be used in a
    // constructor.
    ViewerHostTest() {
        m_host.setCoreTable(m_viewer.coreTable());
        EXPECT_TRUE(m_host.importTables());
    }
    ViewerHost m_host;
};

// Counts how many of its kind are alive, to show that an abandoned sequence frees them.
struct Tracked {
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
    static inline int alive = 0;
};

// Tracked::alive returning to 0 shows that destructors ran although the lambda never reached its
// end; a jump out that skipped them would leave it at 1.
TEST_F(ViewerHostTest, AFailureAbandonsTheRestOfTheSequenceAndFreesWhatItMade) {
    m_viewer.failOperation("GetMenubar");
    bool reachedTheEnd = false;
    const bool completed = m_host.guarded([&] {
        const Tracked tracked;
        const std::vector<int> memory(1000, 1);
        m_host.GetMenubar();
        reachedTheEnd = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(reachedTheEnd);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(m_viewer.pushedFrames(), 0u);
    EXPECT_EQ(m_viewer.callCount("GetActiveDocument"), 0);
}

TEST_F(ViewerHostTest, TheViewersWindowComesFromTheWinTableThatHasIt) {
    int widget = 0; // any address stands for the viewer's window here
    m_viewer.viewerWindow = reinterpret_cast<FalbrixWindow>(&widget);
    EXPECT_EQ(m_host.GetViewerWindow(), m_viewer.viewerWindow);
    EXPECT_EQ(m_viewer.callCount("GetViewerWindow"), 1);

    // A viewer whose "Win" table is older has no such slot: it is not read.
    m_viewer.offer(FALBRIX_WIN_NAME, {0x20002});
    EXPECT_EQ(m_host.GetViewerWindow(), nullptr);
    // Still 1 from the first call, so the null answer came without going through the slot.
    EXPECT_EQ(m_viewer.callCount("GetViewerWindow"), 1);
}

// The inner guarded() takes the failure and returns false, and the outer lambda goes on to its
// next call. The depth of 2 is one outer and one inner frame, both popped by the end.
TEST_F(ViewerHostTest, AnInnerFrameKeepsTheOuterSequenceGoing) {
    m_viewer.failOperation("GetMenubar");
    bool innerCompleted = true;
    const bool outerCompleted = m_host.guarded([&] {
        innerCompleted = m_host.guarded([&] { m_host.GetMenubar(); });
        m_host.GetActiveDocument();
    });
    EXPECT_FALSE(innerCompleted);
    EXPECT_TRUE(outerCompleted);
    EXPECT_EQ(m_viewer.maximumFrameDepth(), 2);
    EXPECT_EQ(m_viewer.pushedFrames(), 0u);
    EXPECT_EQ(m_viewer.callCount("GetActiveDocument"), 1);
}

// With no sequence to abandon, the failure reaches the caller only as a null result.
TEST_F(ViewerHostTest, OutsideAFrameAFailedOperationAnswersItsZeroValue) {
    m_viewer.failOperation("GetMenubar");
    EXPECT_EQ(m_host.GetMenubar(), nullptr);
    EXPECT_EQ(m_host.GetActiveDocument(), nullptr);
}

TEST_F(ViewerHostTest, AnEmptySlotCountsAsAFailedOperation) {
    m_viewer.clearSlot(FALBRIX_ACRO_VIEW_NAME, kGetMenubarSlot);
    EXPECT_EQ(m_host.GetMenubar(), nullptr);
    bool reachedTheEnd = false;
    EXPECT_FALSE(m_host.guarded([&] {
        m_host.GetMenubar();
        reachedTheEnd = true;
    }));
    EXPECT_FALSE(reachedTheEnd);
    EXPECT_EQ(m_viewer.pushedFrames(), 0u);
}

// Without a frame the failed call returns null and the lambda runs on, so true from guarded()
// means here that the body ended, not that each call in it succeeded.
TEST_F(ViewerHostTest, WithoutFramesInTheCoreTableSequencesRunUnbracketed) {
    m_viewer.clearSlot("core", kPushExceptionFrameSlot);
    m_viewer.failOperation("GetMenubar");
    bool reachedTheEnd = false;
    EXPECT_TRUE(m_host.guarded([&] {
        EXPECT_EQ(m_host.GetMenubar(), nullptr);
        reachedTheEnd = true;
    }));
    EXPECT_TRUE(reachedTheEnd);
}

// This host gets neither a core table nor an import, yet guarded() must still run its body and
// report completion.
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
