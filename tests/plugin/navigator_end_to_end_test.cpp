// The navigator in the real viewer with the real module, on a copy of the demo settings folder:
// the viewer is started in it, so the navigator opens by itself and applies the demo collection.
#include "tests/plugin/navigator_in_viewer.h"
#include "viewer/app/document_window.h"
#include "viewer/view/page_view.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace falbrix::testing {
namespace {

// The code is also written to the start-up settings and ends the screenshot names. Labels are
// compared as UTF-8, while query must stay within Latin-1, as it is typed through fromLatin1.
struct Language {
    const char* code;
    const char* settingsTab;
    const char* contentsTab;
    const char* applyButton;
    const char* query; // a word of the demo collection's texts in that language
};
const Language kGerman{"de", "Einstellungen", "Inhalt", "Öffnen", "hafen"};
const Language kEnglish{"en", "Settings", "Contents", "Open", "harbour"};

// Pixels of the marking red: red multiplied over white paper.
int redPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // White paper (255, 255, 255) fails on green and blue, black ink (0, 0, 0) fails on
            // red, and a half-red edge (255, 128, 128) fails too, so a count above 0 needs nearly
            // pure red.
            red += pixel.red() > 240 && pixel.green() < 15 && pixel.blue() < 15;
        }
    }
    return red;
}

class NavigatorEndToEnd : public ::testing::TestWithParam<Language>, protected NavigatorInViewer {
protected:
    void SetUp() override {
        // The folder must be filled first: startViewer loads the module with that folder as the
        // working directory.
        copyDemoSettings(GetParam().code);
        startViewer();
    }
    void screenshot(const char* step) {
        NavigatorInViewer::screenshot(navigator(),
                                      std::string("navigator_") + step + "_" + GetParam().code);
    }
};

// The steps build on one another, so a missing window or control ends the test with ASSERT, while
// a wrong label is reported with EXPECT and the run goes on.
TEST_P(NavigatorEndToEnd, OpensByItselfAppliesTheDemoCollectionAndStartsAgainWithSettingsAlone) {
    const Language& language = GetParam();
    ASSERT_NE(navigator(), nullptr) << "the viewer's start opened the navigator";
    EXPECT_TRUE(navigator()->isVisible());
    // This must be read before any wait, because the other pages arrive with the collection at a
    // later tick.
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(tabs()->tabText(0).toStdString(), language.settingsTab);
    EXPECT_EQ(navigator()->windowTitle(), QStringLiteral("Falbrix Navigator"));
    EXPECT_TRUE(viewer().pluginHost().modelessWindows() == std::vector<QWidget*>{navigator()});
    screenshot("started");

    ASSERT_TRUE(waitForTabs(4)) << "the demo collection opens at the fifth tick";
    // Opening the collection brings the contents page to the front. The tabs are now search at 0,
    // contents at 1 and settings at 3.
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(tabs()->tabText(1).toStdString(), language.contentsTab);
    EXPECT_EQ(navigator()->windowTitle(), QStringLiteral("Falbrix Navigator Falbrix Demo"));
    screenshot("collection_open");

    // A search from the search page opens its first hit with the query's words marked.
    clickTab(0);
    auto* query = qobject_cast<QComboBox*>(control(140, 1033));
    ASSERT_NE(query, nullptr);
    QTest::keyClicks(query->lineEdit(), QString::fromLatin1(language.query));
    QTest::mouseClick(control(140, 1031), Qt::LeftButton);
    // Row 0 is the first document's row, row 1 its first page with a hit.
    auto* results = qobject_cast<QAbstractItemView*>(control(140, 1032));
    ASSERT_NE(results, nullptr);
    // The click below goes to row 1, so a list with just the document's own row is not enough to
    // go on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->model()->rowCount() > 1; }, 5000));
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualRect(results->model()->index(1, 0)).center());
    app::DocumentWindow* shown = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (shown = viewer().currentDocument()) != nullptr; }, 5000))
        << "the hit opened in the viewer";
    QImage page;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Grabbed anew at each poll, because the marking can be drawn some time after the
            // document has opened.
            page = shown->pageView()->viewport()->grab().toImage();
            return redPixels(page) > 0;
        },
        10000))
        << "the query's words are marked";
    screenshot("search_hit");
    EXPECT_TRUE(viewer().grab().save(QStringLiteral(FALBRIX_TEST_OUTPUT_DIR "/viewer_hit_%1.png")
                                         .arg(QLatin1String(language.code))));

    navigator()->close();
    // navigator() searches by name and finds hidden windows too, so it turns to nullptr when the
    // old window is destroyed, not when it is closed. Without this wait the checks after the menu
    // command could find the old window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator() == nullptr; }, 2000));
    ASSERT_NE(startItem(), nullptr);
    startItem()->trigger();
    ASSERT_NE(navigator(), nullptr);
    ASSERT_EQ(tabs()->count(), 1) << "a new navigator shows the settings page alone";
    EXPECT_EQ(tabs()->tabText(0).toStdString(), language.settingsTab);
    screenshot("started_again");
}

INSTANTIATE_TEST_SUITE_P(Languages, NavigatorEndToEnd, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.code); });

// A fixture of its own gives this test its own parameter list. It needs a start in German, since a
// switch from English to English would change no label.
class NavigatorLanguageEndToEnd : public NavigatorEndToEnd {};

TEST_P(NavigatorLanguageEndToEnd, SwitchingToEnglishReLabelsThePagesWhenTheyAreMadeAgain) {
    ASSERT_TRUE(waitForTabs(4));
    // With four tabs the settings page is the last, index 3; in a fresh navigator it is index 0.
    clickTab(3);
    ASSERT_TRUE(pickLanguage(QStringLiteral("[en] English")));
    auto* apply = qobject_cast<QPushButton*>(control(136, 1027));
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->text().toStdString(), kGerman.applyButton) << "until it is made again";

    // Applying again makes the settings page anew, in English.
    const QPointer<QWidget> oldPage = control(136, 1027)->parentWidget();
    QTest::mouseClick(apply, Qt::LeftButton);
    // QPointer turns null when the page is destroyed, which proves a new page and not just new
    // labels on the old one. The button in apply goes with it, so it must be looked up again
    // before use.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !oldPage; }, 2000));
    ASSERT_TRUE(waitForTabs(4));
    clickTab(3);
    apply = qobject_cast<QPushButton*>(control(136, 1027));
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->text().toStdString(), kEnglish.applyButton);
    screenshot("switched_to_english");
    clickTab(0);
    EXPECT_EQ(qobject_cast<QPushButton*>(control(140, 1031))->text(), QStringLiteral("Search"))
        << "the search page was made anew too";

    // The next navigator carries English tabs too.
    navigator()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator() == nullptr; }, 2000));
    startItem()->trigger();
    ASSERT_NE(navigator(), nullptr);
    EXPECT_EQ(tabs()->tabText(0).toStdString(), kEnglish.settingsTab);
    ASSERT_TRUE(waitForTabs(4));
    EXPECT_EQ(tabs()->tabText(1).toStdString(), kEnglish.contentsTab);
    screenshot("restarted_in_english");
}

INSTANTIATE_TEST_SUITE_P(FromGerman, NavigatorLanguageEndToEnd, ::testing::Values(kGerman),
                         [](const auto& info) { return std::string(info.param.code); });

class NavigatorQuitEndToEnd : public NavigatorEndToEnd {};

TEST_P(NavigatorQuitEndToEnd, CtrlQInTheNavigatorQuitsTheViewer) {
    ASSERT_TRUE(waitForTabs(4));
    clickTab(0);
    auto* query = qobject_cast<QComboBox*>(control(140, 1033));
    ASSERT_NE(query, nullptr);
    // A line edit has focus only while its window is active, so the navigator is activated first.
    // The key has to arrive in the navigator, not in the viewer's own window.
    QApplication::setActiveWindow(navigator());
    query->lineEdit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return query->lineEdit()->hasFocus(); }, 2000));
    QTest::keyClick(query->lineEdit(), Qt::Key_Q, Qt::ControlModifier);
    // There is no wait here: the viewer must be hidden by the time the key click returns. The
    // navigator gets up to two seconds to be destroyed.
    EXPECT_FALSE(viewer().isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return navigator() == nullptr; }, 2000))
        << "the navigator goes with the viewer";
}

INSTANTIATE_TEST_SUITE_P(InGerman, NavigatorQuitEndToEnd, ::testing::Values(kGerman),
                         [](const auto& info) { return std::string(info.param.code); });

} // namespace
} // namespace falbrix::testing
