// The viewer in German: a German locale gives German menus, commands and boxes; a language the
// viewer has no texts in leaves them in English.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/app/main_window.h"
#include "viewer/app/translations.h"

#include <QComboBox>
#include <QMenuBar>

namespace falbrix {
namespace {

QStringList menuTitles(const app::MainWindow& window) {
    QStringList titles;
    for (QAction* menu : window.menuBar()->actions()) {
        titles << menu->text();
    }
    return titles;
}

// Finds the menu by its object name, which stays "File" or "View" in every language while the
// shown title changes. The menu must exist, since the result of findChild is used unchecked.
// Separators are left out, so the lists compare commands alone, in menu order.
QStringList commandsOf(const app::MainWindow& window, const QString& menuName) {
    QStringList texts;
    for (QAction* action : window.findChild<QMenu*>(menuName)->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

TEST(Translations, AGermanLocaleShowsGermanMenus) {
    // Made before the window, so it is in place while the window sets its texts, and destroyed
    // after it.
    const app::Translations german(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(german.viewerTranslated());
    const app::MainWindow window;
    EXPECT_EQ(menuTitles(window),
              (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "&Gehe zu", "&Fenster", "&Hilfe"}));
    EXPECT_EQ(
        commandsOf(window, QStringLiteral("File")),
        (QStringList{"&Öffnen …", "Zuletzt &geöffnet", "&Drucken …", "&Schließen", "&Beenden"}));
    EXPECT_TRUE(
        commandsOf(window, QStringLiteral("View")).contains(QStringLiteral("&Zwei Seiten")));
    // Entry 0 is the choice that fits the width.
    EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("ZoomBox"))->itemText(0),
              QStringLiteral("Breite einpassen"));
}

TEST(Translations, ALanguageWithoutTextsStaysEnglish) {
    const app::Translations french(QLocale(QLocale::French, QLocale::France));
    EXPECT_FALSE(french.viewerTranslated());
    const app::MainWindow window;
    // Would read "&Datei" if German texts from the test above were still in force in this process.
    EXPECT_EQ(menuTitles(window).front(), QStringLiteral("&File"));
}

} // namespace
} // namespace falbrix
