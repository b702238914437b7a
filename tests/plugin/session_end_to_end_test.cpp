// A user's whole session in the real falbrix-viewer with the real module, through real events:
// the navigator opens with the viewer and opens the collection by itself; a query typed on the
// search page closes every open document, lists the engine's rows and opens row 0 with the
// query's words in red; the Down key and the stepping bar open the next rows; a rejected query
// shows its error box; a contents entry and a register line open their pages with the last
// query's words still marked; the navigator is closed and started again. Once on the demo
// collection, once on Debian's packaged PDF manuals indexed by falbrix-index.
#include "common/text_qt/qt_codepage.h"
#include "tests/plugin/debian_manuals.h"
#include "tests/plugin/engine_rows.h"
#include "tests/plugin/navigator_in_viewer.h"
#include "tests/viewer/pdf_fixture.h"
#include "viewer/pdf/pdf_document.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace falbrix::testing {
namespace {

namespace fs = std::filesystem;

const std::string kDemoCollection = FALBRIX_DEMO_COLLECTION;

struct SeenMessageBox {
    QString caption;
    QString text;
};

// What a session searches for, and what it then opens from the contents and register pages.
struct SessionPlan {
    std::string collection; // the collection folder
    QString query;
    QString markedWord;    // a word of the query as the pages spell it
    QString rejectedQuery; // one the parser refuses
    int rejectedCode;
    QStringList contentsPath; // from the root's child down to the entry that is opened
    std::string entryFile;    // the PDF file it opens, and the page (from 0)
    int entryPage;
    QString registerHeading; // a heading of the register of the entry's document
    QString registerLine;    // a line below it that opens entryFile at registerPage
    int registerPage;
    std::string name; // for the screenshots
};

class Session : public ::testing::Test, protected NavigatorInViewer {
protected:
    QComboBox* queryBox() { return qobject_cast<QComboBox*>(control(140, 1033)); }
    QWidget* stepBar() { return findWidget(QStringLiteral("dialog162")); }

    QStringList history() {
        QStringList entries;
        for (int i = 0; i < queryBox()->count(); ++i)
            entries << queryBox()->itemText(i);
        return entries;
    }
    QStringList resultTexts() { return childTexts(results(), {}); }

    void typeQuery(const QString& query) {
        QLineEdit* edit = queryBox()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, query);
    }
    void searchByButton(const QString& query) {
        typeQuery(query);
        QTest::mouseClick(control(140, 1031), Qt::LeftButton);
    }
    void searchByEnter(const QString& query) {
        typeQuery(query);
        QTest::keyClick(queryBox()->lineEdit(), Qt::Key_Return);
    }
    // Searches for a query the parser refuses: the message box that shows is read, then
    // closed with its OK button as the user would.
    SeenMessageBox searchRejected(const QString& query) {
        SeenMessageBox seen;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            answer.stop();
            seen = {box->windowTitle(), box->text()};
            NavigatorInViewer::screenshot(box, "session_error_box");
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        answer.start();
        searchByButton(query);
        return seen;
    }

    // The rows the list shows are the engine's, in its order and with its texts.
    std::vector<EngineRow> expectEngineRows(const SessionPlan& plan) {
        const EngineAnswer answer = searchCollection(plan.collection, qStringToCp1252(plan.query));
        QStringList expected;
        for (const EngineRow& row : answer.rows)
            expected << cp1252ToQString(row.text);
        EXPECT_GT(answer.rows.size(), 3u) << "a query with a few rows to walk";
        EXPECT_EQ(resultTexts(), expected);
        return answer.rows;
    }
    // The row selected in the list is `row`, and the viewer shows the page it names, with the
    // query's word in red where the page has it (a hit row's page always has it).
    void expectOpened(const std::vector<EngineRow>& rows, int row) {
        ASSERT_LT(row, static_cast<int>(rows.size()));
        EXPECT_EQ(results()->currentIndex().row(), row);
        ASSERT_TRUE(waitForPage(rows[row].path, rows[row].page))
            << "row " << row << " opens " << rows[row].path << " at " << rows[row].page
            << ", the viewer shows " << shownPath() << " at " << shownPage();
        if (rows[row].row.kind == RowKind::Hit) {
            EXPECT_TRUE(pageHas(m_plan.markedWord)) << "row " << row;
        }
        if (pageHas(m_plan.markedWord)) {
            EXPECT_TRUE(markedRed(m_plan.markedWord)) << "row " << row;
        }
    }
    // The next rows as the stepping bar walks them: from `row`, past document rows to the
    // next (or previous) hit row.
    static int stepFrom(const std::vector<EngineRow>& rows, int row, int direction) {
        const int last = static_cast<int>(rows.size()) - 1;
        do {
            row = std::clamp(row + direction, 0, last);
        } while (rows[row].row.kind == RowKind::Document && row > 0 && row < last);
        return row;
    }

    // Steps 1 to 7 of a typical search, from the navigator showing the collection's pages.
    void typicalSearch() {
        const SessionPlan& plan = m_plan;
        // The user's own document, open before the search.
        viewer().openFiles({QString::fromStdString(m_ownDocument)});
        ASSERT_TRUE(waitForPage(m_ownDocument, 0));

        // Back in the navigator, as the user's click into it makes it the active window.
        navigator()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(navigator()));
        clickTab(0);
        ASSERT_NE(queryBox(), nullptr) << "the search page is in front";
        searchByButton(plan.query);
        EXPECT_EQ(history(), QStringList{plan.query});
        const std::vector<EngineRow> rows = expectEngineRows(plan);
        EXPECT_EQ(viewer().documentCount(), 1) << "the search closed the user's document";
        EXPECT_NE(shownPath(), m_ownDocument);
        expectOpened(rows, 0);
        EXPECT_EQ(navigator()->focusWidget(), results()) << "the keyboard goes on in the list";
        screenshot(navigator(), "session_search_" + plan.name);

        QTest::keyClick(results(), Qt::Key_Down);
        expectOpened(rows, 1);
        QTest::keyClick(results(), Qt::Key_Down);
        expectOpened(rows, 2);
        screenshot(&viewer(), "session_hit_" + plan.name);

        ASSERT_NE(stepBar(), nullptr);
        ASSERT_TRUE(stepBar()->isVisible()) << "the stepping bar shows with the rows";
        screenshot(stepBar(), "session_step_bar_" + plan.name);
        const int forward = stepFrom(rows, 2, +1);
        QTest::mouseClick(control(162, 1016), Qt::LeftButton); // ">>"
        expectOpened(rows, forward);
        const int back = stepFrom(rows, forward, -1);
        QTest::mouseClick(control(162, 1083), Qt::LeftButton); // "<<"
        expectOpened(rows, back);

        const SeenMessageBox box = searchRejected(plan.rejectedQuery);
        EXPECT_EQ(box.caption, QStringLiteral("Info"));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error %1").arg(plan.rejectedCode)))
            << box.text.toStdString();
        EXPECT_EQ(results()->model()->rowCount(), 0);
        EXPECT_EQ(history(), (QStringList{plan.query, plan.rejectedQuery}));

        // The same query again, by Enter: the history keeps it once.
        searchByEnter(plan.query);
        EXPECT_EQ(history(), (QStringList{plan.query, plan.rejectedQuery}));
        EXPECT_EQ(results()->model()->rowCount(), static_cast<int>(rows.size()));
        expectOpened(rows, 0);
    }

    // A contents entry, then a register line, each opening its page with the last query's
    // words still marked there.
    void contentsAndRegister() {
        const SessionPlan& plan = m_plan;
        clickTab(1);
        QTreeView* contents = tree(141, 1015);
        ASSERT_NE(contents, nullptr);
        EXPECT_FALSE(stepBar()->isVisible()) << "the stepping bar goes with the search page";
        QModelIndex entry = contents->model()->index(0, 0);
        ASSERT_TRUE(contents->isExpanded(entry)) << "the collection's heading shows its parts";
        for (const QString& text : plan.contentsPath) {
            entry = row(contents, text, entry);
            ASSERT_TRUE(entry.isValid()) << text.toStdString() << " is in the contents";
            click(contents, entry);
            if (contents->model()->rowCount(entry) > 0 && !contents->isExpanded(entry))
                clickExpandButton(contents, entry);
        }
        ASSERT_TRUE(waitForPage(plan.entryFile, plan.entryPage));
        EXPECT_TRUE(markedRed(plan.markedWord)) << "the last query's word on the entry's page";
        screenshot(navigator(), "session_contents_" + plan.name);

        clickTab(2);
        QTreeView* keywords = tree(143, 1036);
        ASSERT_NE(keywords, nullptr);
        const QModelIndex heading = row(keywords, plan.registerHeading);
        ASSERT_TRUE(heading.isValid()) << plan.registerHeading.toStdString() << " in "
                                       << childTexts(keywords, {}).join('|').toStdString();
        click(keywords, heading);
        const QModelIndex line = row(keywords, plan.registerLine, heading);
        ASSERT_TRUE(line.isValid()) << plan.registerLine.toStdString() << " in "
                                    << childTexts(keywords, heading).join('|').toStdString();
        click(keywords, line);
        ASSERT_TRUE(waitForPage(plan.entryFile, plan.registerPage));
        EXPECT_TRUE(markedRed(plan.markedWord)) << "the last query's word on the line's page";
        screenshot(navigator(), "session_register_" + plan.name);

        clickTab(3);
        screenshot(navigator(), "session_settings_" + plan.name);
    }

    // Closing the navigator closes the collection; "&Start" makes a new one with the settings
    // page alone, which opens the collection by itself again.
    void closeAndStartAgain() {
        navigator()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return navigator() == nullptr; }, 2000));
        ASSERT_NE(startItem(), nullptr);
        startItem()->trigger();
        ASSERT_NE(navigator(), nullptr);
        ASSERT_EQ(tabs()->count(), 1) << "the settings page alone";
        ASSERT_TRUE(waitForTabs(4)) << "the collection opens by itself again";
        EXPECT_EQ(tabs()->currentIndex(), 1) << "the contents page in front";
    }

    void runSession() {
        startViewer();
        ASSERT_NE(navigator(), nullptr) << "the navigator opens with the viewer";
        ASSERT_TRUE(waitForTabs(4)) << "the one collection opens by itself";
        EXPECT_EQ(tabs()->currentIndex(), 1) << "the contents page in front";
        ASSERT_NO_FATAL_FAILURE(typicalSearch());
        ASSERT_NO_FATAL_FAILURE(contentsAndRegister());
        closeAndStartAgain();
    }

    void writeOwnDocument() {
        m_ownDocument = m_own.file("my-notes.pdf");
        ASSERT_TRUE(writePdf(m_ownDocument, {{"Notes of my own, not part of any collection"}}));
    }

    SessionPlan m_plan;
    TempFolder m_own;
    std::string m_ownDocument;
};

TEST_F(Session, OnTheDemoCollection) {
    writeOwnDocument();
    copyDemoSettings("en");
    const std::string harbourLife = kDemoCollection + "/English/02-harbour-life.pdf";
    m_plan = {kDemoCollection,
              QStringLiteral("harbour"),
              QStringLiteral("harbour"),
              QStringLiteral("(harbour or boat"),
              -3,
              {QStringLiteral("English"), QStringLiteral("Harbour Life"),
               QStringLiteral("Chapter 1: The Harbour at Dawn")},
              harbourLife,
              1,
              QStringLiteral("L"),
              QStringLiteral(" Lighthouse [4]"),
              3,
              "demo"};
    runSession();
}

// ---- Debian's packaged PDF manuals: files nobody here wrote, indexed as a user indexes a
// folder of their own.

// The first top-level outline entry past the first page of the file, and a word of at least
// six letters on its page, as the viewer's word finder reads it.
struct OutlinePick {
    QString title;
    int page = -1;
    QString word;
};
OutlinePick pickFromOutline(const std::string& file) {
    const auto pdf = pdf::PdfDocument::open(QString::fromStdString(file));
    if (!pdf)
        return {};
    const QRegularExpression plainWord(QStringLiteral("^[A-Za-z]{6,}$"));
    for (const pdf::PdfOutlineEntry& entry : pdf->outline().entries) {
        if (entry.destination.page < 1)
            continue;
        for (const pdf::PdfWord& word : pdf->words(entry.destination.page)) {
            if (plainWord.match(word.text).hasMatch() && !entry.title.contains(word.text))
                return {entry.title, entry.destination.page, word.text.toLower()};
        }
    }
    return {};
}

TEST_F(Session, OnDebiansPackagedPdfManuals) {
    TempFolder collection;
    const std::vector<std::string> copied = copyManuals(collection.path());
    if (copied.empty())
        GTEST_SKIP() << "none of the Debian PDF manuals is installed (packages bzip2-doc, "
                        "libtasn1-doc, shared-mime-info; scripts/install-deps.sh installs them)";
    writeOwnDocument();
    writeSettings("en", "Debian manuals", collection.path());
    // Indexed as the README tells a user to: falbrix-index with a register from the outlines.
    const std::string index = std::string(FALBRIX_INDEX_PATH) + " '" + collection.path() +
                              "' --name 'Debian manuals' --keywords > /dev/null";
    ASSERT_EQ(std::system(index.c_str()), 0) << index;

    // A manual with an outline: its first chapter past the title page, and a word on it.
    OutlinePick pick;
    std::string manual;
    for (const std::string& name : copied) {
        pick = pickFromOutline(collection.file(name));
        if (pick.page >= 1) {
            manual = name;
            break;
        }
    }
    if (manual.empty())
        GTEST_SKIP() << "none of the installed manuals has an outline";
    const EngineAnswer titles = searchCollection(collection.path(), qStringToCp1252(pick.word));
    QString documentTitle;
    for (const EngineRow& row : titles.rows) {
        if (row.row.kind == RowKind::Document && row.path == collection.file(manual))
            documentTitle = cp1252ToQString(row.text);
    }
    ASSERT_FALSE(documentTitle.isEmpty()) << pick.word.toStdString() << " found in " << manual;
    const QString heading =
        pick.title.at(0).isLetter() ? pick.title.left(1).toUpper() : QStringLiteral("Characters");
    m_plan = {collection.path(),
              pick.word,
              pick.word,
              QStringLiteral("(") + pick.word + QStringLiteral(" or manual"),
              -3,
              {documentTitle, pick.title},
              collection.file(manual),
              pick.page,
              pick.title.at(0).isDigit() ? QStringLiteral("Numbers") : heading,
              QStringLiteral(" %1 [%2]").arg(pick.title).arg(pick.page + 1),
              pick.page,
              "manuals"};
    runSession();
}

} // namespace
} // namespace falbrix::testing
