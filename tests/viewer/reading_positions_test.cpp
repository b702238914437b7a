// Where documents were left and which were opened last, kept in one settings file.
#include "tests/viewer/viewer_test_support.h"
#include "viewer/app/reading_positions.h"
#include "viewer/app/recent_files.h"

#include <QFile>
#include <QTemporaryDir>

namespace falbrix {
namespace {

// Each test gets a new fixture and with it an empty temporary folder, so no settings carry over
// from one test to another. Within a test file() names the same path each time, which lets a
// second QSettings read what the first one wrote. The folder is deleted with the fixture.
class ViewerSettingsFile : public ::testing::Test {
protected:
    QString file() const { return m_folder.filePath(QStringLiteral("viewer.ini")); }
    QTemporaryDir m_folder;
};

TEST_F(ViewerSettingsFile, PositionsSurviveAndTheNewestComeFirst) {
    // Differs from the second position in each field, so a value stored under the wrong document
    // or left at a default shows up.
    const app::ReadingPosition first{{{4, 120.5}, view::ZoomMode::Fixed, 1.5, 1, true},
                                     app::SidebarPanel::Outline};
    const app::ReadingPosition second{{{0, 0}, view::ZoomMode::FitPage, 1.0, 0, false},
                                      app::SidebarPanel::None};
    {
        // The settings object ends with this block, which writes its pending changes out before
        // the next one is opened on the same file.
        QSettings settings(file(), QSettings::IniFormat);
        app::ReadingPositions positions(settings);
        positions.remember(QStringLiteral("/books/a.pdf"), first);
        positions.remember(QStringLiteral("/books/b.pdf"), second);
        // Remembering the first document again must move it ahead of the second without adding a
        // third entry.
        positions.remember(QStringLiteral("/books/a.pdf"), first);
    }
    QSettings settings(file(), QSettings::IniFormat);
    app::ReadingPositions positions(settings);
    const std::optional<app::ReadingPosition> a = positions.find(QStringLiteral("/books/a.pdf"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->view.position.page, 4);
    EXPECT_DOUBLE_EQ(a->view.position.top, 120.5);
    EXPECT_EQ(a->view.zoomMode, view::ZoomMode::Fixed);
    EXPECT_DOUBLE_EQ(a->view.zoom, 1.5);
    EXPECT_EQ(a->view.quarterTurns, 1);
    EXPECT_TRUE(a->view.facing);
    EXPECT_EQ(a->sidebar, app::SidebarPanel::Outline);
    const std::optional<app::ReadingPosition> b = positions.find(QStringLiteral("/books/b.pdf"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->view.zoomMode, view::ZoomMode::FitPage);
    EXPECT_FALSE(b->view.facing);
    EXPECT_EQ(b->sidebar, app::SidebarPanel::None);
    EXPECT_FALSE(positions.find(QStringLiteral("/books/c.pdf")));
    // Remembered twice, kept once, newest first.
    EXPECT_EQ(settings.value(QStringLiteral("positions/size")).toInt(), 2);
    // QSettings numbers array entries from 1, so this is the front of the list.
    EXPECT_EQ(settings.value(QStringLiteral("positions/1/path")).toString(),
              QStringLiteral("/books/a.pdf"));
}

TEST_F(ViewerSettingsFile, OnlyTheDocumentsReadLastAreKept) {
    QSettings settings(file(), QSettings::IniFormat);
    app::ReadingPositions positions(settings);
    // With 250 documents and 200 kept, numbers 0 to 49 fall out and 50 to 249 stay. The checks on
    // 49 and 50 sit on either side of that edge.
    for (int index = 0; index < 250; ++index) {
        // The page equals the document's number, so the last check also proves that the position
        // found belongs to the path asked for.
        positions.remember(QStringLiteral("/books/%1.pdf").arg(index), {{{index, 0}}});
    }
    EXPECT_EQ(settings.value(QStringLiteral("positions/size")).toInt(), 200);
    EXPECT_FALSE(positions.find(QStringLiteral("/books/49.pdf")));
    ASSERT_TRUE(positions.find(QStringLiteral("/books/50.pdf")));
    EXPECT_EQ(positions.find(QStringLiteral("/books/249.pdf"))->view.position.page, 249);
}

TEST_F(ViewerSettingsFile, DamagedValuesGiveASaneState) {
    QFile written(file());
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    // In an INI file the backslash separates the parts of a key, so 1\page is read as
    // positions/1/page. The second entry has a page but no path, and the first says nothing of
    // facing pages.
    written.write("[positions]\n1\\path=/books/a.pdf\n1\\page=-7\n1\\top=nan\n1\\zoom=nan\n"
                  "1\\zoom-mode=sideways\n1\\turns=13\n1\\sidebar=left\n2\\page=3\n"
                  "size=2\n");
    // Closing writes out what QFile still buffers, which has to happen before QSettings reads the
    // file.
    written.close();
    QSettings settings(file(), QSettings::IniFormat);
    app::ReadingPositions positions(settings);
    const std::optional<app::ReadingPosition> a = positions.find(QStringLiteral("/books/a.pdf"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->view.position.page, 0);
    EXPECT_DOUBLE_EQ(a->view.position.top, 0);
    EXPECT_DOUBLE_EQ(a->view.zoom, 1.0);
    EXPECT_EQ(a->view.zoomMode, view::ZoomMode::FitWidth);
    // Turns wrap around at four: 13 is three full rounds and one quarter turn.
    EXPECT_EQ(a->view.quarterTurns, 1);
    EXPECT_FALSE(a->view.facing);
    EXPECT_EQ(a->sidebar, app::SidebarPanel::None);
}

TEST_F(ViewerSettingsFile, RecentFilesNewestFirstEachOnceAtMostTen) {
    QSettings settings(file(), QSettings::IniFormat);
    app::RecentFiles recent(settings);
    // Adding 0 to 11 with ten kept leaves 11 down to 2. Number 5 is still among them, so adding it
    // again moves it to the front, drops nothing further and leaves 11 second.
    for (int index = 0; index < 12; ++index) {
        recent.add(QStringLiteral("/books/%1.pdf").arg(index));
    }
    recent.add(QStringLiteral("/books/5.pdf"));
    const QStringList files = recent.files();
    ASSERT_EQ(files.size(), app::RecentFiles::kFilesKept);
    EXPECT_EQ(files.front(), QStringLiteral("/books/5.pdf"));
    EXPECT_EQ(files[1], QStringLiteral("/books/11.pdf"));
    EXPECT_EQ(files.count(QStringLiteral("/books/5.pdf")), 1);
    EXPECT_FALSE(files.contains(QStringLiteral("/books/1.pdf")));
    recent.clear();
    // A new object over the same settings must find nothing either, so clearing has to reach the
    // settings and not just the object's own list.
    EXPECT_TRUE(app::RecentFiles(settings).files().isEmpty());
}

} // namespace
} // namespace falbrix
