// Collections made and kept current without a terminal, in the real falbrix-viewer with the real
// module, through real events: Falbrix > "New collection…" makes a collection of Debian's
// manuals and opens it; Cancel halfway leaves nothing behind; a PDF file added later is found
// and the collection indexed again; a folder of scans opens and is searched; a collection is
// taken out of the list. The viewer starts where it reads the per-user settings folder, as
// from a desktop menu.
#include "common/text/codepage.h"
#include "tests/plugin/debian_manuals.h"
#include "tests/plugin/navigator_in_viewer.h"
#include "tests/support/qt/typing.h"
#include "tests/viewer/pdf_fixture.h"
#include "viewer/app/document_window.h"
#include "viewer/view/page_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kPatienceMs = 60000; // a sanitizer build on a busy machine indexes slowly
constexpr int kNewCollectionDialog = 135;
constexpr int kProgressWindow = 144;

// An environment variable set for the test's time, and put back as it was.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : m_name(name) {
        if (const char* before = std::getenv(name))
            m_before = before;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (m_before)
            ::setenv(m_name, m_before->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_before;
};

// What a message box said and which button closed it.
struct Answered {
    QString text;
    bool shown = false;
};

class CollectionsInViewer : public ::testing::Test, protected NavigatorInViewer {
protected:
    // The per-user settings folder below a data folder of the test's own, with the shipped
    // language files and English to start in; the working directory holds no collection list.
    CollectionsInViewer()
        : m_dataHome("XDG_DATA_HOME", m_data.path().c_str()),
          m_programFiles("ProgramFiles", nullptr) {
        copyLanguages(m_data.file("Falbrix"));
    }

    static void copyLanguages(const std::string& folder) {
        fs::create_directories(folder);
        for (const char* file : {"de.ini", "en.ini"})
            fs::copy_file(std::string(FALBRIX_DEMO_SETTINGS) + "/" + file, folder + "/" + file);
        writeFile(folder + "/Falbrix.ini", "[Language]\r\nCountry=en\r\n");
    }
    std::string listFile() const { return m_data.file("Falbrix/Falbrix2.ini"); }

    QAction* newCollectionItem() const {
        return viewer().menuBar()->findChild<QAction*>(QStringLiteral("Quorix:NewCollection"));
    }

    // Chooses Falbrix > New collection…, and in its window types the folder and, unless empty,
    // the name, ticks the register from the outlines when asked, and presses the OK button.
    void newCollection(const std::string& folder, const QString& name = {},
                       bool outlineKeywords = false) {
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor(
                [] {
                    QWidget* dialog = findWidget(QStringLiteral("dialog135"));
                    return dialog && dialog->isVisible();
                },
                kPatienceMs));
            QWidget* dialog = findWidget(QStringLiteral("dialog135"));
            dialog->activateWindow();
            fill(control(kNewCollectionDialog, 1091), QString::fromStdString(folder));
            if (!name.isEmpty())
                fill(control(kNewCollectionDialog, 1094), name);
            if (outlineKeywords)
                QTest::mouseClick(control(kNewCollectionDialog, 1095), Qt::LeftButton);
            screenshot(dialog, "collection_new_collection_window");
            QTest::mouseClick(control(kNewCollectionDialog, 1), Qt::LeftButton);
        });
        ASSERT_NE(newCollectionItem(), nullptr);
        newCollectionItem()->trigger();
    }
    static void fill(QWidget* field, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    // Answers the next message box with a click on that button, once it shows.
    void answerNextMessage(QMessageBox::StandardButton button, Answered& answered) {
        auto* poll = new QTimer(&viewer());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, button, &answered] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            poll->deleteLater();
            poll->stop();
            answered = {box->text(), true};
            screenshot(box, "collection_message");
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
        poll->start();
    }

    bool progressWindowGone() const {
        return QTest::qWaitFor([] { return findWidget(QStringLiteral("dialog144")) == nullptr; },
                               kPatienceMs);
    }
    // Waits for the run to end and the navigator to show the collection pages of that one.
    bool waitForOpened(const QString& name) const {
        return progressWindowGone() &&
               QTest::qWaitFor(
                   [&] {
                       return navigator() && navigator()->windowTitle() ==
                                                 QStringLiteral("Falbrix Navigator ") + name;
                   },
                   kPatienceMs) &&
               waitForTabs(4);
    }
    // The same for a collection open already: until the contents page shows those documents.
    bool waitForContents(const QStringList& documents) const {
        return progressWindowGone() &&
               QTest::qWaitFor([&] { return contentsRows() == documents; }, kPatienceMs) &&
               waitForTabs(4);
    }

    // Types the query into the search page and presses Enter; the status line's text.
    QString search(const QString& query) {
        clickTab(0);
        auto* box = qobject_cast<QComboBox*>(control(140, 1033));
        EXPECT_NE(box, nullptr);
        if (!box)
            return {};
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), query);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        return qobject_cast<QLabel*>(control(140, 1034))->text();
    }

    // Picks the collection in the settings page's list and presses a button of the page.
    void pickAndPress(const QString& collection, int button) {
        clickTab(tabs()->count() - 1);
        auto* box = qobject_cast<QComboBox*>(control(136, 1038));
        ASSERT_NE(box, nullptr);
        const int row = box->findText(collection);
        ASSERT_GE(row, 0) << collection.toStdString();
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible(); }, 2000));
        QCoreApplication::processEvents();
        QTest::mouseClick(control(136, button), Qt::LeftButton);
    }

    // Waits until the viewer shows a document and is done with its page: a test that opened
    // one ends only then, so that nothing of the viewer's is on its way when it closes.
    bool viewerIdle() const {
        return QTest::qWaitFor(
            [&] {
                const app::DocumentWindow* shown = viewer().currentDocument();
                return shown && shown->pageView()->isIdle();
            },
            kPatienceMs);
    }

    QStringList contentsRows() const {
        QTreeView* contents = tree(141, 1015);
        if (!contents || !contents->model()->index(0, 0).isValid())
            return {};
        return childTexts(contents, contents->model()->index(0, 0));
    }

    TempFolder m_data;
    EnvironmentVariable m_dataHome;
    EnvironmentVariable m_programFiles;
    TempFolder m_pdfs;
};

TEST_F(CollectionsInViewer, DebiansManualsBecomeACollectionThatIsListedOpenedAndSearched) {
    const std::string folder = m_pdfs.makeFolder("Handbücher");
    const std::vector<std::string> manuals = copyManuals(folder);
    if (manuals.empty())
        GTEST_SKIP() << "none of the Debian PDF manuals is installed (packages bzip2-doc, "
                        "libtasn1-doc, shared-mime-info; scripts/install-deps.sh installs them)";
    startViewer();
    ASSERT_NE(newCollectionItem(), nullptr);
    EXPECT_EQ(newCollectionItem()->text(), QStringLiteral("&New collection…"));
    newCollection(folder, QStringLiteral("Debian manuals"), true);
    ASSERT_TRUE(waitForOpened(QStringLiteral("Debian manuals")));
    screenshot(navigator(), "collection_made_and_opened");

    // Listed in the per-user settings folder, as the navigator reads it (Windows-1252).
    EXPECT_EQ(readFile(listFile()), "[Debian manuals]\nPath=" + utf8ToCp1252(folder) + "\n");
    EXPECT_TRUE(fs::exists(folder + "/data/sources.manifest"));
    QStringList documents;
    for (const std::string& manual : manuals)
        documents << QString::fromStdString(manual);
    EXPECT_EQ(contentsRows().size(), documents.size()) << contentsRows().join(", ").toStdString();
    EXPECT_TRUE(search(QStringLiteral("compression")).startsWith(QStringLiteral("Found: ")));
    EXPECT_GT(results()->model()->rowCount(), 0);
    // The first row opens in the viewer.
    EXPECT_TRUE(viewerIdle());
}

TEST_F(CollectionsInViewer, CancelHalfwayLeavesNothingBehindAndTheViewerWorksMeanwhile) {
    const std::string folder = m_pdfs.makeFolder("Viele");
    const std::string first = m_pdfs.makeFolder("Viele/Gruppe 1");
    if (copyManuals(first).empty())
        GTEST_SKIP() << "none of the Debian PDF manuals is installed";
    // Many groups of the same files, for a run long enough to be stopped.
    for (int group = 2; group <= 40; ++group) {
        const std::string copy = m_pdfs.makeFolder("Viele/Gruppe " + std::to_string(group));
        for (const auto& manual : fs::directory_iterator(first))
            fs::create_hard_link(manual.path(), copy + "/" + manual.path().filename().string());
    }
    const std::vector<std::string> before = entryNames(folder);
    startViewer();
    newCollection(folder);
    QWidget* progress = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (progress = findWidget(QStringLiteral("dialog144"))) != nullptr; },
        kPatienceMs));
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Indexing Viele"));
    // The bar moves while the user interface keeps being served.
    auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("1068"));
    auto* status = progress->findChild<QLabel*>(QStringLiteral("1069"));
    ASSERT_TRUE(bar && status);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().contains(QStringLiteral("pages")); },
                                kPatienceMs))
        << status->text().toStdString();
    const QString once = status->text();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() != once; }, kPatienceMs));
    EXPECT_LT(bar->value(), 100);
    screenshot(progress, "collection_progress_window");
    QTest::mouseClick(progress->findChild<QWidget*>(QStringLiteral("2")), Qt::LeftButton);
    ASSERT_TRUE(progressWindowGone());

    EXPECT_EQ(entryNames(folder), before) << "no data folder, nothing hidden beside it";
    EXPECT_FALSE(fs::exists(listFile()));
    EXPECT_EQ(navigator(), nullptr) << "nothing to open";
}

TEST_F(CollectionsInViewer, AnAddedPdfFileIsFoundOutOfDateAndTheCollectionIndexedAgain) {
    const std::string folder = m_pdfs.makeFolder("Hafen");
    ASSERT_TRUE(writePdf(folder + "/alpha.pdf", {{"The harbour at dawn"}, {"Boats and nets"}}));
    startViewer();
    newCollection(folder);
    ASSERT_TRUE(waitForOpened(QStringLiteral("Hafen")));
    EXPECT_EQ(search(QStringLiteral("lighthouse")), QStringLiteral("No matches"));

    ASSERT_TRUE(writePdf(folder + "/beta.pdf", {{"The lighthouse keeper"}}));
    Answered question;
    answerNextMessage(QMessageBox::Yes, question);
    pickAndPress(QStringLiteral("Hafen"), 1027);
    ASSERT_TRUE(question.shown);
    EXPECT_EQ(question.text,
              QStringLiteral("The folder of \"Hafen\" has changed since the collection was "
                             "indexed (files added: 1, removed: 0, changed: 0). Index it again "
                             "now?\nNo opens the collection as it was indexed."));
    ASSERT_TRUE(waitForContents({QStringLiteral("alpha.pdf"), QStringLiteral("beta.pdf")}));
    EXPECT_TRUE(
        search(QStringLiteral("lighthouse")).startsWith(QStringLiteral("Found: 1 document")));
    EXPECT_TRUE(viewerIdle()) << "the search opens beta.pdf";

    // Indexed again, it is current: opening it asks nothing.
    Answered none;
    answerNextMessage(QMessageBox::Yes, none);
    pickAndPress(QStringLiteral("Hafen"), 1027);
    ASSERT_TRUE(waitForTabs(4));
    QTest::qWait(100);
    EXPECT_FALSE(none.shown) << none.text.toStdString();
}

TEST_F(CollectionsInViewer, AFolderOfScansOpensWithItsDocumentsAndASearchFindsNothing) {
    const std::string folder = m_pdfs.makeFolder("Scans");
    for (const char* name : {"brief.pdf", "rechnung.pdf"}) {
        FixtureDocument scan;
        scan.pages = {{"Scanned letter", "nothing a search could find"}, {"Second page"}};
        scan.scanned = true;
        ASSERT_TRUE(writePdf(folder + "/" + name, scan));
    }
    startViewer();
    Answered withoutText;
    answerNextMessage(QMessageBox::Ok, withoutText);
    newCollection(folder);
    ASSERT_TRUE(waitForOpened(QStringLiteral("Scans")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return withoutText.shown; }, kPatienceMs));
    EXPECT_TRUE(withoutText.text.startsWith(
        QStringLiteral("These PDF files have no text, so no search finds anything on their "
                       "pages (scans, for example):\nbrief.pdf\nrechnung.pdf\n")))
        << withoutText.text.toStdString();
    EXPECT_TRUE(withoutText.text.contains(QStringLiteral("ocrmypdf")));
    EXPECT_EQ(contentsRows(),
              (QStringList{QStringLiteral("brief.pdf"), QStringLiteral("rechnung.pdf")}));
    EXPECT_EQ(search(QStringLiteral("scanned")), QStringLiteral("No matches"));
    screenshot(navigator(), "collection_of_scans_searched");
    // The word index of a collection without words is empty, not broken.
    QString wordCount;
    QTimer::singleShot(0, [&] {
        QWidget* browser = findWidget(QStringLiteral("dialog131"));
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
        wordCount = qobject_cast<QLineEdit*>(control(131, 1063))->text();
        QTest::keyClick(browser, Qt::Key_Escape);
    });
    QTest::mouseClick(control(140, 1054), Qt::LeftButton);
    EXPECT_EQ(wordCount, QStringLiteral("0"));
}

TEST_F(CollectionsInViewer, ACollectionTakenOutOfTheListKeepsItsFiles) {
    const std::string kept = m_pdfs.makeFolder("Bleibt");
    const std::string gone = m_pdfs.makeFolder("Geht");
    ASSERT_TRUE(writePdf(kept + "/a.pdf", {{"kept words"}}));
    ASSERT_TRUE(writePdf(gone + "/b.pdf", {{"gone words"}}));
    startViewer();
    for (const std::string& folder : {kept, gone}) {
        newCollection(folder);
        ASSERT_TRUE(waitForOpened(QString::fromStdString(fs::path(folder).filename().string())));
    }
    const std::string listed = readFile(listFile());
    ASSERT_EQ(listed, "[Bleibt]\nPath=" + kept + "\n\n[Geht]\nPath=" + gone + "\n");

    Answered question;
    answerNextMessage(QMessageBox::Yes, question);
    pickAndPress(QStringLiteral("Geht"), 1085);
    ASSERT_TRUE(question.shown);
    EXPECT_EQ(question.text,
              QStringLiteral("Remove \"Geht\" from the collection list?\nIts folder, its PDF files "
                             "and its data set stay as they are."));
    EXPECT_EQ(readFile(listFile()), "[Bleibt]\nPath=" + kept + "\n\n");
    auto* box = qobject_cast<QComboBox*>(control(136, 1038));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Bleibt"));
    EXPECT_EQ(entryNames(gone), (std::vector<std::string>{"b.pdf", "data"}));
    EXPECT_TRUE(fs::exists(gone + "/data/data.idx"));
    screenshot(navigator(), "collection_removed");
}

} // namespace
} // namespace falbrix::testing
