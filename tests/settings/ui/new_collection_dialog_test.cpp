// The new collection window, worked by the keyboard and the mouse: the name that follows the
// folder, the checks OK makes before anything is written, and what it hands on.
#include "plugin/framework/combo_box.h"
#include "plugin/framework/message_box.h"
#include "plugin/framework/simple_controls.h"
#include "plugin/settings/language_files.h"
#include "plugin/settings/system_environment.h"
#include "plugin/settings/ui/language_text.h"
#include "plugin/settings/ui/new_collection_dialog.h"
#include "tests/support/qt/modal_run.h"
#include "tests/support/qt/screenshot.h"
#include "tests/support/qt/typing.h"
#include "tests/support/temp_folder.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;
using Dialog = CNewCollectionDialog;

// Gives each test the German texts, a folder with one PDF file in "Handbuch", an empty folder for
// the collection list, and a record of the messages shown. The helpers work the open window
// through its controls, which are found by their id as decimal object name.
class NewCollectionDialogTest : public ::testing::Test {
protected:
    NewCollectionDialogTest() {
        const SystemEnvironment system;
        LanguageFiles files(SettingsFolder{FALBRIX_LANG_DIR}, system);
        files.loadLanguage("de", m_language);
        // languages() is filled by this call; the list is then copied because files ends with the
        // constructor.
        files.listLanguages();
        m_languages = *files.languages();
        m_pdfs.write("Handbuch/eins.pdf", "%PDF-1.4\n");
        // Answers each message box with OK at once and keeps its text. Without an answerer a
        // refusal would open a second modal window that nobody closes.
        setMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            m_messages.push_back(request.text);
            return int{IdOk};
        });
    }
    // The answerer holds this, so it must be taken out before the fixture is gone.
    ~NewCollectionDialogTest() override { setMessageBoxAnswerer({}); }

    // Types into a field of the window, replacing what it holds.
    static void type(QWidget* window, int id, const QString& text) {
        // If the field is missing, the ASSERT leaves this helper only; the calling test runs on.
        auto* edit = window->findChild<EditBox*>(QString::number(id));
        ASSERT_NE(edit, nullptr) << id;
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        // Deleting is a step of its own because an empty text types nothing and would leave the
        // old content standing.
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }
    static QString text(QWidget* window, int id) {
        return window->findChild<EditBox*>(QString::number(id))->text();
    }
    static void click(QWidget* window, int id) {
        QTest::mouseClick(window->findChild<QWidget*>(QString::number(id)), Qt::LeftButton);
    }
    // Builds the expected message by putting the folder into the text's placeholder, as texts 19
    // and 20 need it.
    QString fault(int number, const std::string& folder) const {
        return languageText(m_language, number).arg(QString::fromStdString(folder));
    }

    LanguageTable m_language;
    std::vector<LanguageInfo> m_languages;
    TempFolder m_pdfs;
    // Handed to the dialog as the folder whose Falbrix2.ini lists the existing collections.
    TempFolder m_list;
    // Texts of the message boxes, in the order they were shown.
    std::vector<QString> m_messages;
};

TEST_F(NewCollectionDialogTest, TheNameFollowsTheFolderUntilTheUserWritesOne) {
    Dialog dialog(m_language, m_languages, "de", m_list.path());
    runModalWith(dialog, [&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Neue Sammlung"));
        EXPECT_EQ(dialog.itemText(Dialog::kFolderLabel),
                  QStringLiteral("Ordner mit den PDF-Dateien:"));
        EXPECT_EQ(dialog.itemText(IdCancel), QStringLiteral("Abbrechen"));
        EXPECT_EQ(dialog.itemText(Dialog::kLanguage), QStringLiteral("[de] Deutsch"));
        // The name becomes the last part of the typed path, "Handbuch". Once the user has written
        // a name, the second change of folder leaves it alone.
        type(window, Dialog::kFolder, QString::fromStdString(m_pdfs.file("Handbuch")));
        EXPECT_EQ(text(window, Dialog::kName), QStringLiteral("Handbuch"));
        type(window, Dialog::kName, QStringLiteral("Meine Bücher"));
        type(window, Dialog::kFolder, QString::fromStdString(m_pdfs.path()));
        EXPECT_EQ(text(window, Dialog::kName), QStringLiteral("Meine Bücher"));
        test::saveScreenshot(window, QStringLiteral("new_collection_dialog"));
    });
}

struct Refusal {
    const char* what;
    std::string folder; // below the test's PDF folder
    QString name;
    // Number of the language text the message is made from.
    int text;
    // True when the typed folder is put into that text.
    bool namesFolder;
};

// Each is said before anything is written, and the window stays for the user to mend it.
TEST_F(NewCollectionDialogTest, OkNamesWhatKeepsAFolderOrANameFromBecomingACollection) {
    m_pdfs.write("Leer/notes.txt", "no PDF file");
    // A PDF file inside a hidden folder does not count, so "Leer" is still refused as having none.
    m_pdfs.write("Leer/.versteckt/zwei.pdf", "%PDF-1.4\n");
    m_pdfs.write("Anderswo/drei.pdf", "%PDF-1.4\n");
    m_list.write("Falbrix2.ini", "[Vergeben]\r\nPath=" + m_pdfs.file("Anderswo") + "\r\n");
    // The last case differs from the listed "Vergeben" in its first letter's case and is refused
    // all the same: names are compared without regard to case.
    const Refusal refusals[] = {
        {"NoFolderGiven", "", QStringLiteral("Name"), 19, true},
        {"Missing", "Fehlt", QStringLiteral("Name"), 19, true},
        {"AFile", "Handbuch/eins.pdf", QStringLiteral("Name"), 19, true},
        {"NoPdfFiles", "Leer", QStringLiteral("Name"), 20, true},
        {"NameWithBrackets", "Handbuch", QStringLiteral("[Name]"), 23, false},
        {"NameWithBlankAtItsEnd", "Handbuch", QStringLiteral("Name "), 23, false},
        {"NameOutsideWindows1252", "Handbuch", QStringLiteral("日本"), 23, false},
        {"NameOfAnotherFolder", "Handbuch", QStringLiteral("vergeben"), 24, false},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        m_messages.clear();
        Dialog dialog(m_language, m_languages, "de", m_list.path());
        bool stayed = false;
        // An empty folder stays empty, so the field is left blank instead of naming the test's PDF
        // folder.
        const std::string folder = refusal.folder.empty() ? "" : m_pdfs.file(refusal.folder);
        const int result = runModalWith(dialog, [&](QWidget* window) {
            type(window, Dialog::kFolder, QString::fromStdString(folder));
            type(window, Dialog::kName, refusal.name);
            click(window, IdOk);
            // Read right after the click, while the modal run is still going; afterwards the
            // window is closed in either case.
            stayed = window->isVisible();
        });
        EXPECT_TRUE(stayed);
        // OK was the one button clicked, so a result other than IdOk shows that the click was not
        // accepted.
        EXPECT_EQ(result, IdCancel);
        // Text 24 takes two values, the name as typed and the folder it is already listed with,
        // which is "Anderswo" and not the folder typed. The other texts take the typed folder or
        // nothing.
        const QString expected =
            refusal.text == 24
                ? languageText(m_language, 24)
                      .arg(refusal.name, QString::fromStdString(m_pdfs.file("Anderswo")))
            : refusal.namesFolder ? fault(refusal.text, folder)
                                  : languageText(m_language, refusal.text);
        // Comparing the whole list also proves that one message was shown and not several.
        EXPECT_EQ(m_messages, std::vector<QString>{expected});
    }
    // After all the refusals the list must still be byte for byte what the test wrote.
    EXPECT_EQ(readFile(m_list.file("Falbrix2.ini")),
              "[Vergeben]\r\nPath=" + m_pdfs.file("Anderswo") + "\r\n");
}

// The folder a name is listed with may be made again under it, and so may a name whose folder is
// gone; what OK hands on is the user's choice.
TEST_F(NewCollectionDialogTest, OkTakesTheFolderTheNameTheRegisterAndTheLanguage) {
    // Listed with a slash at the end and typed without one, the folder still counts as the same,
    // so the name is not refused.
    m_list.write("Falbrix2.ini", "[Handbuch]\r\nPath=" + m_pdfs.file("Handbuch") + "/\r\n");
    Dialog dialog(m_language, m_languages, "de", m_list.path());
    // No name is typed here; the "Handbuch" expected below comes from the folder.
    const int result = runModalWith(dialog, [&](QWidget* window) {
        type(window, Dialog::kFolder, QString::fromStdString(m_pdfs.file("Handbuch")));
        click(window, Dialog::kOutlineKeywords);
        auto* languages = window->findChild<ComboBox*>(QString::number(Dialog::kLanguage));
        languages->showPopup();
        QAbstractItemView* list = languages->view();
        // The popup must be on screen before the click, or it would miss the list. A failure here
        // leaves the lambda before OK is clicked, and the check of the result then fails too.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        // Row 1 is the second entry, English; German is the preset one, so "en" below proves that
        // the choice was taken over.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
        click(window, IdOk);
    });
    EXPECT_TRUE(m_messages.empty());
    ASSERT_EQ(result, IdOk);
    EXPECT_EQ(dialog.choice().folder, fs::path(m_pdfs.file("Handbuch")));
    EXPECT_EQ(dialog.choice().name, "Handbuch");
    EXPECT_TRUE(dialog.choice().outlineKeywords);
    EXPECT_EQ(dialog.choice().languageCode, "en");

    // "Weg" is never made, so the name is listed with a folder that is gone and may be used for
    // another.
    m_list.write("Falbrix2.ini", "[Handbuch]\r\nPath=" + m_pdfs.file("Weg") + "\r\n");
    const int again = runModalWith(dialog, [&](QWidget* window) {
        type(window, Dialog::kFolder, QString::fromStdString(m_pdfs.file("Handbuch")));
        click(window, IdOk);
    });
    EXPECT_EQ(again, IdOk);
    // The same dialog object is run a second time without ticking the box, so the tick of the
    // first run must not be carried over.
    EXPECT_FALSE(dialog.choice().outlineKeywords);
}

} // namespace
} // namespace falbrix::testing
