/*
 * Runs a real main window on a temporary settings folder and works the module's dialogs with
 * synthetic mouse and key events. The settings must be written before startViewer, and whatever
 * reads the viewer needs startViewer to have run. Widgets are looked up by name on each call and
 * not kept, because applying settings replaces whole pages. Waiting methods poll a condition until
 * it holds or the time runs out, then report the result as a bool. Checks of the page turn the
 * viewer's words into viewport boxes and count colours in a fresh grab of those pixels.
 */
#include "tests/plugin/navigator_in_viewer.h"

#include "tests/plugin/marked_pixels.h"
#include "viewer/app/document_window.h"
#include "viewer/host/host_words.h"
#include "viewer/view/page_view.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>

namespace falbrix::testing {
namespace {

// How long a step may take at most: long enough for a sanitizer build on a busy machine; a
// step that works ends the wait as soon as it is done.
constexpr int kPatienceMs = 30000;

// Drops the last part of the path: "/a/b/module.so" gives "/a/b".
const QString kModuleFolder = QString::fromUtf8(FALBRIX_MODULE_PATH).section('/', 0, -2);
const std::string kDemoSettings = FALBRIX_DEMO_SETTINGS;

void writeStartupLanguage(const TempFolder& settings, const std::string& code) {
    writeFile(settings.file("Falbrix.ini"), "[Language]\r\nCountry=" + code + "\r\n");
}

} // namespace

NavigatorInViewer::NavigatorInViewer() : m_moduleFolder(kModuleFolder) {}
NavigatorInViewer::~NavigatorInViewer() = default;

void NavigatorInViewer::copyDemoSettings(const std::string& languageCode) {
    for (const auto& entry : std::filesystem::directory_iterator(kDemoSettings))
        std::filesystem::copy(entry.path(), m_settings.file(entry.path().filename()));
    // Written after the copying, because a plain filesystem copy fails when its target exists, so
    // a Falbrix.ini written first would clash with one from the demo folder.
    writeStartupLanguage(m_settings, languageCode);
}

void NavigatorInViewer::writeSettings(const std::string& languageCode,
                                      const std::string& collectionName,
                                      const std::string& collectionFolder) {
    // The language files alone are copied, so the collection list written below holds just the
    // caller's collection: name "A" and folder "/x" give a section [A] with Path=/x.
    for (const char* file : {"de.ini", "en.ini"})
        std::filesystem::copy(kDemoSettings + "/" + file, m_settings.file(file));
    writeStartupLanguage(m_settings, languageCode);
    writeFile(m_settings.file("Falbrix2.ini"),
              "[" + collectionName + "]\r\nPath=" + collectionFolder + "\r\n");
}

void NavigatorInViewer::startViewer(bool tellPlugins) {
    // The working directory belongs to the whole process, so it is changed just for creating the
    // viewer and loading the module, then put back before the window is shown. A folder set with
    // loadModulesFrom counts only if it was set before this call.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_settings.path());
    m_viewer = std::make_unique<app::MainWindow>();
    m_viewer->loadPlugins({m_moduleFolder});
    std::filesystem::current_path(previous);
    if (tellPlugins)
        m_viewer->showAndNotify();
    else
        m_viewer->show();
}

QAction* NavigatorInViewer::startItem() const {
    // Found by its object name, not its label, so the lookup works in any menu language.
    return m_viewer->menuBar()->findChild<QAction*>(
        QStringLiteral("Quorix:DocPDFContentGetContent"));
}

QWidget* NavigatorInViewer::navigator() const {
    // The navigator is recognised by the settings page inside it, so the result is also nullptr
    // while that page does not exist.
    QWidget* settingsPage = findWidget(QStringLiteral("dialog136"));
    return settingsPage ? settingsPage->window() : nullptr;
}

QTabBar* NavigatorInViewer::tabs() const {
    return navigator() ? navigator()->findChild<QTabBar*>() : nullptr;
}

QWidget* NavigatorInViewer::control(int dialog, int id) {
    // The dialog is found first and the control below it, so the same control number in another
    // dialog cannot be mistaken for it.
    QWidget* window = findWidget(QStringLiteral("dialog%1").arg(dialog));
    return window ? window->findChild<QWidget*>(QString::number(id)) : nullptr;
}

bool NavigatorInViewer::waitForTabs(int count) const {
    const bool shown = QTest::qWaitFor(
        [&] {
            // The tab count alone is not enough, since the tabs can be complete while the progress
            // window, dialog137, is still there.
            return tabs() && tabs()->count() == count &&
                   findWidget(QStringLiteral("dialog137")) == nullptr;
        },
        kPatienceMs);
    // Lets events that are already queued run before the navigator is activated.
    QCoreApplication::processEvents();
    if (!shown)
        return false;
    navigator()->activateWindow();
    return QTest::qWaitForWindowActive(navigator());
}

void NavigatorInViewer::clickTab(int index) const {
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(index).center());
}

bool NavigatorInViewer::clickTab(const QString& text) const {
    // Without a navigator tabs() is nullptr, the loop does not start and the result is false. The
    // first tab with exactly this text wins.
    for (int tab = 0; tabs() && tab < tabs()->count(); ++tab) {
        if (tabs()->tabText(tab) == text) {
            clickTab(tab);
            return true;
        }
    }
    return false;
}

bool NavigatorInViewer::pickLanguage(const QString& entry) const {
    return pickEntry(qobject_cast<QComboBox*>(control(136, 1076)), entry);
}

bool NavigatorInViewer::pickEntry(QComboBox* box, const QString& entry) {
    // A null box, such as a failed cast in pickLanguage, and an unknown entry both end up as -1.
    const int row = box ? box->findText(entry) : -1;
    if (row < 0)
        return false;
    box->showPopup();
    QAbstractItemView* list = box->view();
    // The popup must be on screen before the click, which is aimed at the row's place in the list.
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
    // The list's closing is what picks the entry.
    const bool closed = QTest::qWaitFor([&] { return !list->window()->isVisible(); }, 2000);
    QCoreApplication::processEvents();
    return closed;
}

std::string NavigatorInViewer::shownPath() const {
    const app::DocumentWindow* shown = m_viewer->currentDocument();
    return shown ? shown->path().toStdString() : std::string();
}

std::string NavigatorInViewer::shown() const {
    // "/x/a.pdf" on page 0 gives "a.pdf 1". A path without a slash stays whole, as npos + 1 is 0.
    const std::string path = shownPath();
    return path.empty() ? ""
                        : path.substr(path.rfind('/') + 1) + " " + std::to_string(shownPage() + 1);
}

QLineEdit* NavigatorInViewer::queryBox() {
    auto* box = qobject_cast<QComboBox*>(control(140, 1033));
    return box ? box->lineEdit() : nullptr;
}

QAbstractItemView* NavigatorInViewer::results() {
    return list(140, 1032);
}

void NavigatorInViewer::search(const char* query) {
    // The click gives the box the focus, and selecting all makes the typing replace an earlier
    // query. The results are not awaited here, so the caller has to wait for them.
    QTest::mouseClick(queryBox(), Qt::LeftButton);
    queryBox()->selectAll();
    QTest::keyClicks(queryBox(), query);
    QTest::keyClick(queryBox(), Qt::Key_Return);
}

int NavigatorInViewer::shownPage() const {
    const app::DocumentWindow* shown = m_viewer->currentDocument();
    return shown ? shown->pageView()->currentPage() : -1;
}

bool NavigatorInViewer::waitForPage(const std::string& path, int page) const {
    // Path and page are tested in the same poll, because a document can come to the front before
    // it reaches the wanted page.
    return QTest::qWaitFor([&] { return shownPath() == path && shownPage() == page; }, kPatienceMs);
}

std::vector<QRect> NavigatorInViewer::wordBoxes(const QString& word) const {
    std::vector<QRect> boxes;
    app::DocumentWindow* document = m_viewer->currentDocument();
    if (document == nullptr)
        return boxes;
    view::PageView* pageView = document->pageView();
    const int page = pageView->currentPage();
    for (const host::HostWord& shownWord : document->words(page)) {
        // Whole words are compared: "haus" matches "Haus" but not "Rathaus". Each box loses one
        // pixel on every side, so 40 by 12 becomes 38 by 10, which keeps neighbouring pixels out
        // of the colour count.
        if (QString::fromStdString(shownWord.text).compare(word, Qt::CaseInsensitive) == 0)
            boxes.push_back(
                pageView->pageToViewport(page, shownWord.box).toRect().adjusted(1, 1, -1, -1));
    }
    return boxes;
}

bool NavigatorInViewer::pageHas(const QString& word) const {
    return !wordBoxes(word).empty();
}

QRect NavigatorInViewer::firstBoxInView(const QString& word) const {
    for (const QRect& box : wordBoxes(word)) {
        // Boxes and the viewport's rect share the same coordinates; a word that is partly scrolled
        // out does not count.
        if (m_viewer->currentDocument()->pageView()->viewport()->rect().contains(box))
            return box;
    }
    return {};
}

double NavigatorInViewer::redShare(const QString& word) const {
    const QRect box = firstBoxInView(word);
    if (box.isEmpty())
        return -1;
    QWidget* viewport = m_viewer->currentDocument()->pageView()->viewport();
    const BoxPixels pixels = pixelsIn(viewport->grab().toImage(), box);
    // With 380 pixels in the box and 190 of them red the share is 0.5. A box without pixels gives
    // 0, which stays distinct from the -1 for a word out of view.
    return pixels.all > 0 ? double(pixels.red) / pixels.all : 0;
}

QRect NavigatorInViewer::wordOnScreen(const QString& word) const {
    const QRect box = firstBoxInView(word);
    if (box.isEmpty())
        return {};
    const QWidget* viewport = m_viewer->currentDocument()->pageView()->viewport();
    return box.translated(viewport->mapToGlobal(QPoint(0, 0)));
}

bool NavigatorInViewer::markedRed(const QString& word) const {
    // A negative share means that the word is out of view. Fitting the page is tried only if the
    // page has the word at all.
    if (pageHas(word) && redShare(word) < 0)
        fitPage();
    // A share of 0.34 passes and 0.33 does not. The -1 of a word out of view fails as well, so the
    // wait goes on until it appears.
    return QTest::qWaitFor([&] { return redShare(word) > 1.0 / 3; }, kPatienceMs);
}

void NavigatorInViewer::fitPage() const {
    for (QAction* action : m_viewer->findChildren<QAction*>()) {
        // The command is found by its shortcut Ctrl+1, which does not depend on the label's
        // language.
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_1)) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "the viewer has no Fit Page command";
}

bool NavigatorInViewer::pageDrawn() const {
    return QTest::qWaitFor(
        [&] {
            const app::DocumentWindow* shown = m_viewer->currentDocument();
            if (shown == nullptr)
                return false;
            const QImage image = shown->pageView()->viewport()->grab().toImage();
            // Every second pixel in both directions is enough to meet the text's ink. Pure red has
            // a qGray value of 87, so the marking colour by itself does not count as ink.
            for (int y = 0; y < image.height(); y += 2) {
                for (int x = 0; x < image.width(); x += 2) {
                    if (qGray(image.pixel(x, y)) < 80)
                        return true;
                }
            }
            return false;
        },
        kPatienceMs);
}

QTreeView* NavigatorInViewer::tree(int dialog, int id) {
    return qobject_cast<QTreeView*>(control(dialog, id));
}

QAbstractItemView* NavigatorInViewer::list(int dialog, int id) {
    return qobject_cast<QAbstractItemView*>(control(dialog, id));
}

QModelIndex NavigatorInViewer::row(const QAbstractItemView* view, const QString& text,
                                   const QModelIndex& parent) {
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if (index.data().toString() == text)
            return index;
        // A row is compared before its children and its children before the next sibling. With A
        // holding a child B and another B after A, the child is returned.
        const QModelIndex below = row(view, text, index);
        if (below.isValid())
            return below;
    }
    return {};
}

QStringList NavigatorInViewer::childTexts(const QAbstractItemView* view,
                                          const QModelIndex& parent) {
    QStringList texts;
    for (int r = 0; r < view->model()->rowCount(parent); ++r)
        texts << view->model()->index(r, 0, parent).data().toString();
    return texts;
}

void NavigatorInViewer::click(QAbstractItemView* view, const QModelIndex& index) {
    ASSERT_TRUE(index.isValid());
    // Scrolling comes first, because visualRect is relative to the viewport and the click needs a
    // visible place. A failed ASSERT leaves just this function, and the caller runs on.
    view->scrollTo(index);
    const QRect place = view->visualRect(index);
    ASSERT_TRUE(place.isValid()) << index.data().toString().toStdString() << " is not shown";
    // Clicks four pixels from the left edge, not in the middle, which can lie outside the view
    // when the row is wide.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(place.left() + 4, place.center().y()));
}

void NavigatorInViewer::clickExpandButton(QTreeView* tree, const QModelIndex& index) {
    ASSERT_TRUE(index.isValid());
    const QRect place = tree->visualRect(index);
    // The expand button sits in the indentation left of the item: with left 40 and indentation 20
    // the click lands at x = 30. The row must be in view and collapsed beforehand, since nothing
    // scrolls here and a click on an open row would close it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(place.left() - tree->indentation() / 2, place.center().y()));
    ASSERT_TRUE(tree->isExpanded(index));
}

void NavigatorInViewer::screenshot(QWidget* widget, const std::string& name) {
    const QString file = QString::fromStdString(FALBRIX_TEST_OUTPUT_DIR "/" + name + ".png");
    // A null widget is reported as a failure and not dereferenced.
    EXPECT_TRUE(widget && widget->grab().save(file)) << file.toStdString();
}

} // namespace falbrix::testing
