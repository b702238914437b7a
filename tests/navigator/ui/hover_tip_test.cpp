/*
 * Moves a fake cursor and clock by hand and checks what a CHoverTip makes of them: its size, its
 * place on the screen, what ends it, and that it takes no focus. The clock closure counts its
 * reads, so tests wait for a number of ticks and not for a length of real time. Before a test asks
 * whether a dismissed tip's window is gone, it has the posted and deferred-delete events
 * delivered.
 */
#include "plugin/navigator/ui/hover_tip.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace falbrix {
namespace {

// A cursor and a clock the test moves by hand; the tip reads the clock once a tick.
struct FakeEnvironment {
    QPoint cursor{100, 100};
    std::uint32_t now = 1000;
    int clockReads = 0;
    TipEnvironment environment() {
        // Both closures keep a pointer to this object, so it must stay where it is and outlive the
        // tip that calls them.
        return TipEnvironment{[this] { return cursor; },
                              [this] {
                                  ++clockReads;
                                  return now;
                              }};
    }
};

void processDismissal() {
    QCoreApplication::sendPostedEvents();
    // The plain call leaves a deleteLater() made at the present event loop level in the queue;
    // naming DeferredDelete delivers it here, without going back to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class HoverTipTest : public ::testing::Test {
protected:
    // Declared before m_tip, so it is built first and destroyed last; the tip's closures point
    // into it.
    FakeEnvironment m_fake;
    CHoverTip m_tip{m_fake.environment()};

    void show(const QString& text = QStringLiteral("Startet die Suche")) {
        ASSERT_TRUE(m_tip.ShowTip(text, 110, 120));
        ASSERT_TRUE(m_tip.hasWindow());
    }

    // Lets that many of the tip's ticks see the cursor and the clock as they are now, however
    // slowly the machine runs them, and the dismissal they asked for happen.
    void ticksPass(int ticks) {
        // Counting starts from the reads made so far, so ticks before a change of cursor or clock
        // do not count for it.
        const int before = m_fake.clockReads;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_fake.clockReads >= before + ticks; }, 30000));
        processDismissal();
    }
};

TEST(HoverTipRulesTest, HeightRuleAndLineCount) {
    // With 16-pixel lines the height is no plain multiple: one line gets 4 more (20), two get none
    // (32), three lose 2 (46).
    EXPECT_EQ(CHoverTip::tipHeight(1, 16), 20);
    EXPECT_EQ(CHoverTip::tipHeight(2, 16), 32);
    EXPECT_EQ(CHoverTip::tipHeight(3, 16), 46);
    EXPECT_EQ(CHoverTip::lineCount(QStringLiteral("eins")), 1);
    EXPECT_EQ(CHoverTip::lineCount(QString()), 1);
    EXPECT_EQ(CHoverTip::lineCount(QStringLiteral("eins\r\nzwei")), 2);
    EXPECT_EQ(CHoverTip::lineCount(QStringLiteral("eins\n\nzwei")), 3) << "an empty line counts";
}

TEST_F(HoverTipTest, SizedToItsTextAtThePointGiven) {
    show(QStringLiteral("eins\nzwei und drei"));
    QWidget* window = m_tip.widget();
    EXPECT_EQ(window->pos(), QPoint(110, 120));
    EXPECT_EQ(window->height(), CHoverTip::tipHeight(2, m_tip.lineHeight()));
    EXPECT_GE(m_tip.lineHeight(), CHoverTip::displayLineHeight());
    EXPECT_GE(m_tip.lineHeight(), QFontMetrics(m_tip.tipFont()).height() + 2);
    const QFontMetrics metrics(m_tip.tipFont());
    int widest = 0;
    for (const QString& line : {QStringLiteral("eins"), QStringLiteral("zwei und drei")}) {
        int width = 0;
        // Advances are added character by character, so kerning between neighbours does not enter
        // the expected width.
        for (QChar character : line)
            width += metrics.horizontalAdvance(character);
        widest = std::max(widest, width);
    }
    EXPECT_EQ(window->width(), widest + 12);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("eins\nzwei und drei"));
    EXPECT_LE(metrics.height(), 14);
}

// A tip that would run off the screen moves back onto it, as little as it takes.
TEST_F(HoverTipTest, StaysOnTheScreenNearItsEdges) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString text = QStringLiteral("Ein Hinweis, der breiter ist als der Rest\nzweite Zeile");
    struct Case {
        const char* where;
        QPoint at;
    };
    // QRect::right() is the last column inside, so right() - 5 leaves six columns, fewer than the
    // 12 pixels a tip has besides its text.
    const Case cases[] = {
        {"right edge", {screen.right() - 5, screen.top() + 50}},
        {"bottom edge", {screen.left() + 50, screen.bottom() - 3}},
        {"corner", {screen.right() - 2, screen.bottom() - 2}},
        {"beyond it", screen.bottomRight() + QPoint(40, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CHoverTip tip{m_fake.environment()};
        ASSERT_TRUE(tip.ShowTip(text, c.at.x(), c.at.y()));
        const QRect shown = tip.widget()->frameGeometry();
        EXPECT_TRUE(screen.contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // On each axis the tip either ends flush with the screen or stayed at the point asked for;
        // a tip moved further in than needed fails both.
        EXPECT_TRUE(shown.right() == screen.right() || shown.left() == c.at.x());
        EXPECT_TRUE(shown.bottom() == screen.bottom() || shown.top() == c.at.y());
        tip.Dismiss();
        processDismissal();
    }
}

TEST_F(HoverTipTest, EndsAfterJustOverFourSeconds) {
    show();
    // From 1000 to 5000 is exactly 4000 ms; the later step to 5001 makes it 4001, the first value
    // past the limit.
    m_fake.now += 4000;
    ticksPass(4);
    EXPECT_TRUE(m_tip.hasWindow()) << "exactly 4000 ms is not yet more than 4000";
    m_fake.now += 1;
    ticksPass(1);
    EXPECT_FALSE(m_tip.hasWindow());
}

TEST_F(HoverTipTest, EndsAtTheNextTickWhenTheCursorMovesOnePixel) {
    show();
    ticksPass(3);
    EXPECT_TRUE(m_tip.hasWindow());
    m_fake.cursor += QPoint(1, 0);
    ticksPass(1);
    EXPECT_FALSE(m_tip.hasWindow());
}

TEST_F(HoverTipTest, EndsOnAKeyWhichStillGetsItsDefaultHandling) {
    show();
    bool keyReachedWidget = false;
    struct Watcher : QObject {
        bool* reached;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress)
                *reached = true;
            // Returning false lets the key go on after it was noted, so the tip still gets it.
            return false;
        }
    } watcher;
    watcher.reached = &keyReachedWidget;
    m_tip.widget()->installEventFilter(&watcher);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(m_tip.widget(), &key);
    EXPECT_TRUE(keyReachedWidget);
    processDismissal();
    EXPECT_FALSE(m_tip.hasWindow());
}

struct InputCase {
    const char* name;
    QEvent::Type type;
    Qt::MouseButton button;
};

class HoverTipInputTest : public HoverTipTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(HoverTipInputTest, EndsOnMouseInput) {
    show();
    const InputCase& input = GetParam();
    QMouseEvent event(input.type, QPointF(3, 3), m_tip.widget()->mapToGlobal(QPointF(3, 3)),
                      input.button, input.button, Qt::NoModifier);
    QApplication::sendEvent(m_tip.widget(), &event);
    processDismissal();
    EXPECT_FALSE(m_tip.hasWindow());
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// Move carries NoButton: pointer motion with no button down ends the tip as well.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HoverTipInputTest,
    ::testing::Values(InputCase{"Left", QEvent::MouseButtonPress, Qt::LeftButton},
                      InputCase{"Middle", QEvent::MouseButtonPress, Qt::MiddleButton},
                      InputCase{"Right", QEvent::MouseButtonPress, Qt::RightButton},
                      InputCase{"FrameLeft", QEvent::NonClientAreaMouseButtonPress, Qt::LeftButton},
                      InputCase{"Move", QEvent::MouseMove, Qt::NoButton}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoverTipTest, SecondDismissalIsHarmless) {
    show();
    // The second call comes before the events of the first were delivered, the last one after the
    // window has gone.
    m_tip.Dismiss();
    m_tip.Dismiss();
    processDismissal();
    EXPECT_FALSE(m_tip.hasWindow());
    m_tip.Dismiss();
}

TEST_F(HoverTipTest, NeverTakesTheFocusOrActivation) {
    QWidget navigator;
    navigator.resize(200, 200);
    navigator.show();
    navigator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
    show();
    QTest::qWait(30);
    EXPECT_EQ(QApplication::activeWindow(), &navigator);
    EXPECT_TRUE(m_tip.widget()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(m_tip.widget()->focusPolicy(), Qt::NoFocus);
}

} // namespace
} // namespace falbrix
