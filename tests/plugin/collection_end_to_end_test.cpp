// Collections made and kept current without a terminal, in the real falbrix-viewer with the real
// module, through real events: Falbrix > "New collection…" makes a collection of Debian's
// manuals and opens it; Cancel halfway leaves nothing behind; a PDF file added later is found
// and the collection indexed again; a folder of scans opens and is searched; a collection is
// taken out of the list. The viewer starts where it reads the per-user settings folder, as
// from a desktop menu.
#include "common/text/codepage.h"
#include "tests/plugin/debian_manuals.h"
#include "tests/plugin/navigator_in_viewer.h"
#include "tests/support/environment_variables.h"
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

#include <filesystem>
#include <string>
#include <vector>

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kPatienceMs = 60000; // a sanitizer build on a busy machine indexes slowly
constexpr int kNewCollectionDialog = 135;
constexpr int kProgressWindow = 144;

// What a message box said and which button closed it.
struct Answered {
    QString text;
    bool shown = false;
};

// What the new collection window showed when it opened.
struct WindowSeen {
    QString title;
    QString indexButton;
    QStringList languages; // the language box's entries
    QString language;      // the one chosen when it opened
};

// A user of the test's own: a home folder and a data folder ($XDG_DATA_HOME) of its own, so the
// per-user settings folder is <data folder>/Falbrix/. The working directory holds no collection
// list and no shared installation is found, as for a viewer started from a desktop menu.
class CollectionsFixture : public ::testing::Test, protected NavigatorInViewer {
protected:
    CollectionsFixture() {
        m_variables.set("HOME", m_home.path().c_str());
        m_variables.set("XDG_DATA_HOME", m_home.file("data").c_str());
        m_variables.set("ProgramFiles", nullptr);
    }

    std::string perUserFolder() const { return m_home.file("data/Falbrix"); }
    std::string listFile() const { return perUserFolder() + "/Falbrix2.ini"; }

    QAction* newCollectionItem() const {
        return viewer().menuBar()->findChild<QAction*>(QStringLiteral("Quorix:NewCollection"));
    }

    // Chooses Falbrix > New collection…, and in its window types the folder and, unless empty,
    // the name, ticks the register from the outlines when asked, picks the language entry
    // unless empty, and presses the OK button. What the window showed goes to m_windowSeen.
    void newCollection(const std::string& folder, const QString& name = {},
                       bool outlineKeywords = false, const QString& language = {}) {
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor(
                [] {
                    QWidget* dialog = findWidget(QStringLiteral("dialog135"));
                    return dialog && dialog->isVisible();
                },
                kPatienceMs));
            QWidget* dialog = findWidget(QStringLiteral("dialog135"));
            dialog->activateWindow();
            auto* languages = qobject_cast<QComboBox*>(control(kNewCollectionDialog, 1097));
            ASSERT_NE(languages, nullptr);
            m_windowSeen = {
                dialog->windowTitle(),
                qobject_cast<QAbstractButton*>(control(kNewCollectionDialog, 1))->text(),
                {},
                languages->currentText()};
            for (int entry = 0; entry < languages->count(); ++entry)
                m_windowSeen.languages << languages->itemText(entry);
            fill(control(kNewCollectionDialog, 1091), QString::fromStdString(folder));
            if (!name.isEmpty())
                fill(control(kNewCollectionDialog, 1094), name);
            if (outlineKeywords)
                QTest::mouseClick(control(kNewCollectionDialog, 1095), Qt::LeftButton);
            if (!language.isEmpty()) {
                ASSERT_TRUE(pickEntry(languages, language)) << language.toStdString();
            }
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
        ASSERT_TRUE(pickEntry(qobject_cast<QComboBox*>(control(136, 1038)), collection))
            << collection.toStdString();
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

    QStringList tabTexts() const {
        QStringList texts;
        for (int tab = 0; tabs() && tab < tabs()->count(); ++tab)
            texts << tabs()->tabText(tab);
        return texts;
    }

    TempFolder m_home;
    EnvironmentVariables m_variables;
    TempFolder m_pdfs;
    WindowSeen m_windowSeen;
};

// A user whose per-user settings folder holds the shipped language files and English to start
// in.
class CollectionsInViewer : public CollectionsFixture {
protected:
    CollectionsInViewer() { copyLanguages(perUserFolder()); }

    static void copyLanguages(const std::string& folder) {
        fs::create_directories(folder);
        for (const char* file : {"de.ini", "en.ini"})
            fs::copy_file(std::string(FALBRIX_DEMO_SETTINGS) + "/" + file, folder + "/" + file);
        writeFile(folder + "/Falbrix.ini", "[Language]\r\nCountry=en\r\n");
    }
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

// ---- A new user's first collection: nothing of Falbrix in the home folder yet.

const QStringList kGermanTabs = {QStringLiteral("Volltextsuche"), QStringLiteral("Inhalt"),
                                 QStringLiteral("Stichworte"), QStringLiteral("Einstellungen")};
const QStringList kEnglishTabs = {QStringLiteral("Full-text search"), QStringLiteral("Contents"),
                                  QStringLiteral("Keywords"), QStringLiteral("Settings")};
const std::string kShippedLanguages = FALBRIX_SHIPPED_LANGUAGES;

struct FirstCollectionCase {
    const char* name;
    const char* locale;       // $LANG
    const char* windowTitle;  // the new collection window's, in the language the viewer started in
    const char* offeredFirst; // the language box's entry as the window opens
    const char* picked;       // the entry the user picks, or nullptr to keep it
    const char* code;         // the language written to start in
};

void PrintTo(const FirstCollectionCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstCollection : public CollectionsFixture,
                        public ::testing::WithParamInterface<FirstCollectionCase> {};

// The window of a new user takes its texts and languages from the shipped language files, and
// leaves the per-user folder as falbrix-collection leaves it: the navigator that opens the
// collection is whole, in the language chosen.
TEST_P(FirstCollection, LeavesThePerUserFolderWholeAndTheNavigatorInTheLanguageChosen) {
    const FirstCollectionCase& c = GetParam();
    m_variables.set("LANG", c.locale);
    ASSERT_FALSE(fs::exists(m_home.file("data")));
    const std::string folder = m_pdfs.makeFolder("Hafen");
    ASSERT_TRUE(writePdf(folder + "/alpha.pdf", {{"The harbour at dawn"}}));
    startViewer();
    newCollection(folder, {}, false, c.picked ? QString::fromUtf8(c.picked) : QString());
    ASSERT_TRUE(waitForOpened(QStringLiteral("Hafen")));
    screenshot(navigator(), std::string("first_collection_") + c.name);

    EXPECT_EQ(m_windowSeen.title, QString::fromUtf8(c.windowTitle));
    EXPECT_EQ(m_windowSeen.languages,
              (QStringList{QStringLiteral("[de] Deutsch"), QStringLiteral("[en] English")}));
    EXPECT_EQ(m_windowSeen.language, QString::fromUtf8(c.offeredFirst));
    EXPECT_EQ(tabTexts(), std::string(c.code) == "de" ? kGermanTabs : kEnglishTabs);
    for (const char* file : {"de.ini", "en.ini"})
        EXPECT_EQ(readFile(perUserFolder() + "/" + file), readFile(kShippedLanguages + file))
            << file;
    EXPECT_EQ(readFile(perUserFolder() + "/Falbrix.ini"),
              std::string("[Language]\nCountry=") + c.code + "\n");
    EXPECT_EQ(readFile(listFile()), "[Hafen]\nPath=" + folder + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    NewUser, FirstCollection,
    ::testing::Values(FirstCollectionCase{"GermanLocale", "de_DE.UTF-8", "Neue Sammlung",
                                          "[de] Deutsch", nullptr, "de"},
                      FirstCollectionCase{"GermanLocaleEnglishPicked", "de_DE.UTF-8",
                                          "Neue Sammlung", "[de] Deutsch", "[en] English", "en"},
                      FirstCollectionCase{"OtherLocale", "C.UTF-8", "New collection",
                                          "[en] English", nullptr, "en"}),
    [](const ::testing::TestParamInfo<FirstCollectionCase>& info) { return info.param.name; });

class NewUserInViewer : public CollectionsFixture {};

// An old install's folder that holds a language file of the user's and nothing else: the file
// stays as it is and keeps its texts, the missing ones join it.
TEST_F(NewUserInViewer, TheUsersOwnLanguageFileStaysByteForByteAndIsShown) {
    m_variables.set("LANG", "en_GB.UTF-8");
    std::string own = readFile(kShippedLanguages + "en.ini");
    const std::string searchTab = "\n12=Full-text search";
    ASSERT_NE(own.find(searchTab), std::string::npos);
    own.replace(own.find(searchTab), searchTab.size(), "\n12=Search everything");
    fs::create_directories(perUserFolder());
    writeFile(perUserFolder() + "/en.ini", own);
    const std::string folder = m_pdfs.makeFolder("Hafen");
    ASSERT_TRUE(writePdf(folder + "/alpha.pdf", {{"The harbour at dawn"}}));
    startViewer();
    newCollection(folder);
    ASSERT_TRUE(waitForOpened(QStringLiteral("Hafen")));

    EXPECT_EQ(m_windowSeen.language, QStringLiteral("[en] English"));
    EXPECT_EQ(readFile(perUserFolder() + "/en.ini"), own);
    EXPECT_EQ(readFile(perUserFolder() + "/de.ini"), readFile(kShippedLanguages + "de.ini"));
    EXPECT_EQ(readFile(perUserFolder() + "/Falbrix.ini"), "[Language]\nCountry=en\n");
    QStringList tabs = kEnglishTabs;
    tabs[0] = QStringLiteral("Search everything");
    EXPECT_EQ(tabTexts(), tabs);
}

// Without any language file in its settings folder the navigator is not blank: it shows the
// shipped texts, offers the shipped languages and switches between them.
TEST_F(NewUserInViewer, ANavigatorWithoutAnyLanguageFileShowsTheShippedTexts) {
    m_variables.set("LANG", "de_DE.UTF-8");
    startViewer();
    ASSERT_NE(startItem(), nullptr);
    startItem()->trigger();
    ASSERT_TRUE(waitForTabs(1));
    EXPECT_EQ(tabTexts(), QStringList{QStringLiteral("Einstellungen")});
    EXPECT_EQ(navigator()->windowTitle(), QStringLiteral("Falbrix Navigator"));
    screenshot(navigator(), "navigator_without_language_files");
    auto* languages = qobject_cast<QComboBox*>(control(136, 1076));
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->currentText(), QStringLiteral("[de] Deutsch"));
    ASSERT_TRUE(pickLanguage(QStringLiteral("[en] English")));
    Answered noChoice;
    answerNextMessage(QMessageBox::Ok, noChoice);
    QTest::mouseClick(control(136, 1027), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return noChoice.shown; }, kPatienceMs));
    EXPECT_EQ(noChoice.text, QStringLiteral("Please choose a collection from the list first."));
    EXPECT_FALSE(fs::exists(perUserFolder())) << "reading the texts writes nothing";
}

// A module installed or unpacked under another prefix finds the language files installed with
// it, seen from where it was loaded.
TEST_F(NewUserInViewer, AnInstalledModuleFindsTheLanguageFilesInstalledBesideIt) {
    m_variables.set("LANG", "C.UTF-8");
    TempFolder root;
    const std::string plugins = root.makeFolder("usr/lib/falbrix-viewer/plugins");
    const std::string lang = root.makeFolder("usr/share/falbrix/lang");
    fs::copy_file(FALBRIX_MODULE_PATH, plugins + "/falbrix.so");
    for (const char* file : {"de.ini", "en.ini"})
        fs::copy_file(kShippedLanguages + file, lang + "/" + file);
    loadModulesFrom(QString::fromStdString(plugins));
    startViewer();
    ASSERT_NE(startItem(), nullptr);
    startItem()->trigger();
    ASSERT_TRUE(waitForTabs(1));
    EXPECT_EQ(tabTexts(), QStringList{QStringLiteral("Settings")});
}

} // namespace
} // namespace falbrix::testing
