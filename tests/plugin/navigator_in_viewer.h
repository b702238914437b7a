// The real falbrix-viewer with the real module, started in a settings folder of the test's own,
// as a user starts it: with a collection list there, the navigator opens by itself and applies
// a single collection. The test then works the navigator's windows through real events; they
// live in the module and are found by the names the framework gives them ("dialog<N>", and the
// control number for each control).
#pragma once

#include "tests/plugin/named_widgets.h"
#include "tests/support/temp_folder.h"
#include "viewer/app/main_window.h"

#include <QModelIndex>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QComboBox;
class QLineEdit;
class QTabBar;
class QTreeView;

namespace falbrix::testing {

class NavigatorInViewer {
public:
    NavigatorInViewer();
    ~NavigatorInViewer();

    // The demo settings folder's files, starting in the language of that code.
    void copyDemoSettings(const std::string& languageCode);
    // The demo's language files, starting in that language, and a collection list of one
    // collection.
    void writeSettings(const std::string& languageCode, const std::string& collectionName,
                       const std::string& collectionFolder);
    const TempFolder& settings() const { return m_settings; }

    // The folder the viewer loads its modules from: the build tree's, unless set here.
    void loadModulesFrom(const QString& folder) { m_moduleFolder = folder; }
    // Loads the module while the settings folder is the working directory and shows the
    // viewer; with tellPlugins, tells the plug-ins that it has started, which opens the
    // navigator by itself.
    void startViewer(bool tellPlugins = true);
    app::MainWindow& viewer() const { return *m_viewer; }
    QAction* startItem() const;

    QWidget* navigator() const; // the window that holds the settings page, or nullptr
    QTabBar* tabs() const;
    static QWidget* control(int dialog, int id);
    // Waits for that many tabs and for the contents page's progress window to be gone, then
    // makes the navigator the active window again, as the user's next click would.
    bool waitForTabs(int count) const;
    void clickTab(int index) const;
    bool clickTab(const QString& text) const; // false when no tab shows that text

    // Picks the entry of the settings page's language box from its drop-down list, as the user
    // does; false when the box or the entry is not there.
    bool pickLanguage(const QString& entry) const;
    // The same for any box.
    static bool pickEntry(QComboBox* box, const QString& entry);

    // The viewer's document in front: its path, and its 0-based page; -1 without one.
    std::string shownPath() const;
    int shownPage() const;
    // The same as "file.pdf page" (1-based); "" without a document.
    std::string shown() const;
    // Waits until the document in front is that file at that 0-based page.
    bool waitForPage(const std::string& path, int page) const;
    // Whether the shown page has the word, in any letter case.
    bool pageHas(const QString& word) const;
    // The share of the word's box on the shown page that is the marking red, 0 to 1; -1 when
    // no such word is in view. The first of several equal words in view counts.
    double redShare(const QString& word) const;
    // The box of the first occurrence of the word in view on the shown page, in screen
    // coordinates; empty when no such word is in view.
    QRect wordOnScreen(const QString& word) const;
    // Waits until the word is drawn mostly in the marking red; when the page has it out of
    // view, the viewer's "Fit Page" brings the whole page into view first.
    bool markedRed(const QString& word) const;
    void fitPage() const;
    // Waits until the page in front shows the ink of its text.
    bool pageDrawn() const;

    // The search page's query box and result list, and a query typed into the box and entered
    // as the user does.
    static QLineEdit* queryBox();
    static QAbstractItemView* results();
    static void search(const char* query);

    // Trees of the contents and register pages.
    static QTreeView* tree(int dialog, int id);
    // Report lists: the result list, the index browser's words.
    static QAbstractItemView* list(int dialog, int id);
    // The row below parent (depth first) showing text; invalid when there is none.
    static QModelIndex row(const QAbstractItemView* view, const QString& text,
                           const QModelIndex& parent = {});
    static QStringList childTexts(const QAbstractItemView* view, const QModelIndex& parent);
    static void click(QAbstractItemView* view, const QModelIndex& index);
    static void clickExpandButton(QTreeView* tree, const QModelIndex& index);

    // Saves a picture of the widget as <name>.png in the test output folder.
    static void screenshot(QWidget* widget, const std::string& name);

private:
    // The boxes of the word's every occurrence on the shown page, in viewport pixels.
    std::vector<QRect> wordBoxes(const QString& word) const;
    // The first of them wholly in the view; empty when there is none.
    QRect firstBoxInView(const QString& word) const;

    TempFolder m_settings;
    QString m_moduleFolder;
    std::unique_ptr<app::MainWindow> m_viewer;
};

} // namespace falbrix::testing
