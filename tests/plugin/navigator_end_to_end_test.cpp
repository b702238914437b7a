// The navigator in the real viewer with the real module, on a copy of the demo settings folder:
// the viewer is started in it, so the navigator opens by itself and applies the demo collection.
#include "app/document_window.h"
#include "app/main_window.h"
#include "named_widgets.h"
#include "temp_folder.h"
#include "view/page_view.h"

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

#include <filesystem>
#include <memory>
#include <string>

namespace falbrix::testing {
namespace {

const std::string kModule = FALBRIX_MODULE_PATH;
const std::string kDemoSettings = FALBRIX_DEMO_SETTINGS;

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
            red += pixel.red() > 240 && pixel.green() < 15 && pixel.blue() < 15;
        }
    }
    return red;
}

class NavigatorEndToEnd : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        // The demo settings folder with the test's start-up language.
        for (const auto& entry : std::filesystem::directory_iterator(kDemoSettings)) {
            std::filesystem::copy(entry.path(), m_settings.file(entry.path().filename()));
        }
        writeFile(m_settings.file("Falbrix.ini"),
                  std::string("[Language]\r\nCountry=") + GetParam().code + "\r\n");
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(m_settings.path());
        m_window = std::make_unique<app::MainWindow>();
        m_window->loadPlugins({QString::fromStdString(kModule).section('/', 0, -2)});
        std::filesystem::current_path(previous);
        m_window->showAndNotify();
    }
    void TearDown() override { m_window.reset(); }

    // The navigator's window: the one that holds the settings page.
    QWidget* navigator() {
        QWidget* settings = findWidget(QStringLiteral("dialog136"));
        return settings ? settings->window() : nullptr;
    }
    QTabBar* tabs() { return navigator() ? navigator()->findChild<QTabBar*>() : nullptr; }
    QWidget* control(int dialog, int id) {
        QWidget* page = findWidget(QStringLiteral("dialog%1").arg(dialog));
        return page ? page->findChild<QWidget*>(QString::number(id)) : nullptr;
    }
    // Waits for the pages, then for the contents page's progress window to be gone with what
    // its going tells the windows; the user then works in the navigator again.
    bool waitForTabs(int count) {
        const bool shown = QTest::qWaitFor(
            [&] {
                return tabs() && tabs()->count() == count &&
                       findWidget(QStringLiteral("dialog137")) == nullptr;
            },
            5000);
        QCoreApplication::processEvents();
        navigator()->activateWindow();
        return shown && QTest::qWaitForWindowActive(navigator());
    }
    void clickTab(int index) {
        QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(index).center());
    }
    void screenshot(const char* step) {
        const QString name = QStringLiteral(FALBRIX_TEST_OUTPUT_DIR "/navigator_%1_%2.png")
                                 .arg(QLatin1String(step), QLatin1String(GetParam().code));
        EXPECT_TRUE(navigator()->grab().save(name)) << name.toStdString();
    }
    QAction* startItem() {
        return m_window->menuBar()->findChild<QAction*>(
            QStringLiteral("Quorix:DocPDFContentGetContent"));
    }

    TempFolder m_settings;
    std::unique_ptr<app::MainWindow> m_window;
};

TEST_P(NavigatorEndToEnd, OpensByItselfAppliesTheDemoCollectionAndStartsAgainWithSettingsAlone) {
    const Language& language = GetParam();
    ASSERT_NE(navigator(), nullptr) << "the viewer's start opened the navigator";
    EXPECT_TRUE(navigator()->isVisible());
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(tabs()->tabText(0).toStdString(), language.settingsTab);
    EXPECT_EQ(navigator()->windowTitle(), QStringLiteral("Falbrix Navigator"));
    EXPECT_TRUE(m_window->pluginHost().modelessWindows() == std::vector<QWidget*>{navigator()});
    screenshot("started");

    ASSERT_TRUE(waitForTabs(4)) << "the demo collection opens at the fifth tick";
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->model()->rowCount() > 1; }, 5000));
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualRect(results->model()->index(1, 0)).center());
    app::DocumentWindow* shown = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (shown = m_window->currentDocument()) != nullptr; }, 5000))
        << "the hit opened in the viewer";
    QImage page;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            page = shown->pageView()->viewport()->grab().toImage();
            return redPixels(page) > 0;
        },
        10000))
        << "the query's words are marked";
    screenshot("search_hit");
    EXPECT_TRUE(m_window->grab().save(QStringLiteral(FALBRIX_TEST_OUTPUT_DIR "/viewer_hit_%1.png")
                                          .arg(QLatin1String(language.code))));

    navigator()->close();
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

class NavigatorLanguageEndToEnd : public NavigatorEndToEnd {};

TEST_P(NavigatorLanguageEndToEnd, SwitchingToEnglishReLabelsThePagesWhenTheyAreMadeAgain) {
    ASSERT_TRUE(waitForTabs(4));
    clickTab(3);
    auto* languages = qobject_cast<QComboBox*>(control(136, 1076));
    ASSERT_NE(languages, nullptr);
    const int english = languages->findText(QStringLiteral("[en] English"));
    ASSERT_GE(english, 0);
    languages->showPopup();
    QAbstractItemView* list = languages->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(english, 0)).center());
    QTest::qWait(1);
    auto* apply = qobject_cast<QPushButton*>(control(136, 1027));
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->text().toStdString(), kGerman.applyButton) << "until it is made again";

    // Applying again makes the settings page anew, in English.
    const QPointer<QWidget> oldPage = control(136, 1027)->parentWidget();
    QTest::mouseClick(apply, Qt::LeftButton);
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

} // namespace
} // namespace falbrix::testing
