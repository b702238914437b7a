// Every text the navigator shows comes from the language table. The viewer is started with a
// language file whose every text is its own number ("#12#"); the navigator's windows are then
// worked through as a user works them, and every text they show must be made of such marks,
// of what the collection itself says, or of the few texts that mean the same in both languages.
// The marks seen are the text numbers the windows use: both shipped languages must give each.
// The same check after switching to that language at run time shows what is re-labelled when.
#include "plugin/settings/language_files.h"
#include "plugin/settings/system_environment.h"
#include "tests/plugin/navigator_in_viewer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace falbrix::testing {
namespace {

const QString kCollection = QStringLiteral("Falbrix Demo");

// A language whose texts are their numbers.
std::string markLanguage() {
    std::string file = "[xx]\r\nStringCount=100\r\nLanguageName=Marks\r\n[StringText]\r\n";
    for (int n = 0; n < 100; ++n)
        file += std::to_string(n) + "=#" + std::to_string(n) + "#\r\n";
    return file;
}

// The texts a window shows of its own: its title, labels, buttons, tabs, column headings and
// menu items; not what the user typed or the collection's rows and trees.
struct ShownText {
    QString where;
    QString text;
};
std::vector<ShownText> textsOf(QWidget* window) {
    std::vector<ShownText> texts;
    const auto add = [&](const QWidget* widget, const QString& text) {
        texts.push_back({window->objectName() + "/" + widget->objectName(), text});
    };
    texts.push_back({window->objectName() + "/title", window->windowTitle()});
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(widget, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(widget, button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(widget, group->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(widget, tabs->tabText(i));
        else if (auto* header = qobject_cast<QHeaderView*>(widget))
            for (int i = 0; header->model() && i < header->count(); ++i)
                add(widget, header->model()->headerData(i, header->orientation()).toString());
    }
    if (auto* menu = qobject_cast<QMenu*>(window))
        for (QAction* action : menu->actions())
            add(window, action->text());
    if (auto* box = qobject_cast<QMessageBox*>(window))
        add(window, box->text());
    return texts;
}

class LanguageEndToEnd : public ::testing::Test, protected NavigatorInViewer {
protected:
    // What is left of a text without its marks, the collection's name, numbers, blanks and
    // punctuation, and the texts both languages share.
    static QString unmarked(QString text) {
        text.remove(QRegularExpression(QStringLiteral("#\\d+#")));
        text.remove(kCollection);
        for (const char* same : {"Error", "Info", "OK"})
            text.remove(QRegularExpression(QStringLiteral("\\b%1\\b").arg(same)));
        text.remove(QRegularExpression(QStringLiteral("[\\d\\s\\p{P}\\p{S}]")));
        return text;
    }

public:
    // Takes the window's texts: the marks into m_numbers, anything else is a text that would
    // stay in one language.
    void look(QWidget* window) {
        ASSERT_NE(window, nullptr);
        for (const ShownText& shown : textsOf(window)) {
            EXPECT_TRUE(unmarked(shown.text).isEmpty())
                << shown.where.toStdString() << " shows \"" << shown.text.toStdString()
                << "\", which is not taken from the language file";
            const QRegularExpression mark(QStringLiteral("#(\\d+)#"));
            for (auto it = mark.globalMatch(shown.text); it.hasNext();)
                m_numbers.insert(it.next().captured(1).toInt());
        }
    }

protected:
    // Looks at the modal window the click opens, then closes it with its cancel or OK button.
    void lookAtModal(QWidget* button) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            poll.stop();
            seen = true;
            look(modal);
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            else
                QTest::mouseClick(modal->findChild<QWidget*>(QStringLiteral("2")), Qt::LeftButton);
        });
        poll.start();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(seen) << button->objectName().toStdString() << " opened no window";
    }
    void typeQuery(const char* query) {
        auto* box = qobject_cast<QComboBox*>(control(140, 1033));
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box->lineEdit(), query);
    }

    // Every page of the navigator, the search with its help, error and index windows, and the
    // contents page's menu.
    void lookEverywhere() {
        for (int tab = 0; tab < tabs()->count(); ++tab) {
            clickTab(tab);
            look(navigator());
        }
        clickTab(0);
        typeQuery("harbour");
        QTest::mouseClick(control(140, 1031), Qt::LeftButton);
        look(navigator()); // with the search's status line
        lookAtModal(control(140, 1075));
        typeQuery("(harbour or boat");
        lookAtModal(control(140, 1031));
        lookAtModal(control(140, 1054));

        clickTab(1);
        QTreeView* contents = tree(141, 1015);
        ASSERT_NE(contents, nullptr);
        bool menuSeen = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menuSeen = true;
            look(menu);
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        const QRect first = contents->visualRect(contents->model()->index(0, 0));
        QTest::mouseClick(contents->viewport(), Qt::RightButton, {}, first.center());
        EXPECT_TRUE(menuSeen) << "the contents page's menu";
    }
    // Both shipped languages give a text for every number seen.
    void expectBothLanguagesGiveThem() {
        const SystemEnvironment system;
        LanguageFiles files(SettingsFolder{FALBRIX_DEMO_SETTINGS "/"}, system);
        for (const char* code : {"de", "en"}) {
            LanguageTable table;
            ASSERT_EQ(files.loadLanguage(code, table), 0);
            for (int n : m_numbers)
                EXPECT_FALSE(table.text(n).empty()) << code << ".ini gives no text " << n;
        }
    }

    std::set<int> m_numbers;
};

TEST_F(LanguageEndToEnd, EveryTextTheNavigatorShowsIsTakenFromTheLanguageFile) {
    copyDemoSettings("xx");
    writeFile(settings().file("xx.ini"), markLanguage());
    // The progress window shows while the contents page fills: looked at as it shows.
    class OnShow : public QObject {
    public:
        explicit OnShow(LanguageEndToEnd& test) : m_test(test) { qApp->installEventFilter(this); }
        ~OnShow() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* object, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(object);
            if (event->type() == QEvent::Show && widget &&
                widget->objectName() == QStringLiteral("dialog137")) {
                m_test.look(widget);
                ++shown;
            }
            return false;
        }
        int shown = 0;

    private:
        LanguageEndToEnd& m_test;
    } progress(*this);
    startViewer();
    ASSERT_NE(navigator(), nullptr);
    look(navigator()); // the settings page alone
    ASSERT_TRUE(waitForTabs(4));
    EXPECT_GT(progress.shown, 0) << "the progress window was looked at";
    lookEverywhere();
    expectBothLanguagesGiveThem();
    EXPECT_GE(m_numbers.size(), 30u) << "the walk saw the windows' texts";
}

// A language chosen on the settings page re-labels each window when it is made again: the
// pages at the next "Open", the tab captions and the window title in the next navigator.
TEST_F(LanguageEndToEnd, AfterASwitchNoTextStaysInTheLanguageBefore) {
    copyDemoSettings("de");
    writeFile(settings().file("xx.ini"), markLanguage());
    startViewer();
    ASSERT_TRUE(waitForTabs(4));
    clickTab(3);
    ASSERT_TRUE(pickLanguage(QStringLiteral("[xx] Marks")));
    QTest::mouseClick(control(136, 1027), Qt::LeftButton); // "Öffnen": the pages are made anew
    ASSERT_TRUE(waitForTabs(4));
    const int pages[] = {140, 141, 143, 136}; // in tab order
    for (int tab = 0; tab < 4; ++tab) {
        clickTab(tab);
        QWidget* window = findWidget(QStringLiteral("dialog%1").arg(pages[tab]));
        ASSERT_NE(window, nullptr);
        for (const ShownText& shown : textsOf(window)) {
            if (shown.where.endsWith(QStringLiteral("/title")))
                continue; // a page's title is its tab's caption, made with the navigator
            EXPECT_TRUE(unmarked(shown.text).isEmpty())
                << shown.where.toStdString() << " still shows \"" << shown.text.toStdString()
                << "\"";
        }
    }
    // The next navigator is made in the new language throughout.
    navigator()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator() == nullptr; }, 2000));
    startItem()->trigger();
    ASSERT_TRUE(waitForTabs(4));
    lookEverywhere();
}

} // namespace
} // namespace falbrix::testing
