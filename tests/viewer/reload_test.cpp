// A document whose file changes on disk is read anew once the file is whole again, at the page
// and zoom it was at: rewritten in place (half written for a while), replaced by a rename, or
// left damaged, which keeps the pages read before; a find looks again in the new texts.
// Nothing of poppler's complaints shows.
#include "tests/viewer/viewer_window_fixture.h"
#include "viewer/app/file_change_watch.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>

#include <vector>

namespace falbrix {
namespace {

// Collects what is logged through Qt, where poppler's complaints go, while it lives.
class LogCatcher {
public:
    LogCatcher() {
        s_lines.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { s_lines << text; });
    }
    ~LogCatcher() { qInstallMessageHandler(m_previous); }
    // What was logged, less the offscreen platform's own notes.
    QStringList lines() const {
        QStringList said;
        for (const QString& line : s_lines) {
            if (!line.contains(QStringLiteral("This plugin does not support"))) {
                said << line;
            }
        }
        return said;
    }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

QByteArray pdfBytes(const std::vector<std::vector<std::string>>& pages) {
    const QString path = testing::ownFile(QStringLiteral("bytes.pdf"));
    EXPECT_TRUE(testing::writePdf(path.toStdString(), pages));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

const std::vector<std::vector<std::string>> kRewrittenPages{
    {"Neu eins"}, {"Neu zwei"}, {"Neu drei"}, {"Neu vier"}};

class ReloadTest : public testing::ViewerWindowTest {
protected:
    QString wordOn(int page) { return word(page, 0).text; }
    bool waitForWordOn(int page, const QString& expected) {
        return testing::waitFor([&] {
            return m_window->currentDocument()->text().words(page)->size() > 0 &&
                   wordOn(page) == expected;
        });
    }
    // Past the settle delay, so that a change taken too early would have been taken.
    static void waitPastSettling() { QTest::qWait(3 * app::FileChangeWatch::kSettleMilliseconds); }
};

TEST_F(ReloadTest, AFileRewrittenInPlaceIsReadAnewOnceWholeAtThePageAndZoomItWasAt) {
    const QString path = testing::fixturePdf("rewritten.pdf");
    open(path);
    pageView()->goToPage(1);
    pageView()->setZoom(view::ZoomMode::Fixed, 1.5);
    waitUntilDrawn();
    const QByteArray rewritten = pdfBytes(kRewrittenPages);
    const LogCatcher log;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(rewritten.left(rewritten.size() / 2)), rewritten.size() / 2);
    ASSERT_TRUE(file.flush());
    waitPastSettling();
    EXPECT_EQ(pageView()->pageCount(), 3) << "half a file is not read";
    file.write(rewritten.mid(rewritten.size() / 2));
    file.close();

    ASSERT_TRUE(waitForWordOn(1, QStringLiteral("Neu")));
    EXPECT_EQ(pageView()->pageCount(), 4);
    EXPECT_EQ(pageView()->currentPage(), 1);
    EXPECT_EQ(pageView()->zoomMode(), view::ZoomMode::Fixed);
    EXPECT_DOUBLE_EQ(pageView()->zoom(), 1.5);
    EXPECT_EQ(statusText(), QStringLiteral("rewritten.pdf changed on disk and was read anew"));
    waitUntilDrawn();
    EXPECT_EQ(log.lines(), QStringList());
}

TEST_F(ReloadTest, AFileReplacedByARenameIsReadAnewAndWatchedOn) {
    const QString path = testing::fixturePdf("replaced.pdf");
    open(path);
    for (const char* text : {"Neu", "Wieder"}) {
        QSaveFile replacement(path);
        ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
        replacement.write(pdfBytes({{std::string(text) + " eins"}, {"zwei"}}));
        ASSERT_TRUE(replacement.commit());
        ASSERT_TRUE(waitForWordOn(0, QString::fromLatin1(text))) << text;
        EXPECT_EQ(pageView()->pageCount(), 2);
    }
}

TEST_F(ReloadTest, AFindLooksAgainInTheTextsOfTheFileReadAnew) {
    const QString path = testing::fixturePdf("refound.pdf");
    open(path);
    keyClick(Qt::Key_F, Qt::ControlModifier);
    auto* box = m_window->findChild<QLineEdit*>(QStringLiteral("FindBox"));
    auto* count = m_window->findChild<QLabel*>(QStringLiteral("FindCount"));
    ASSERT_TRUE(box && count);
    QTest::keyClicks(box, QStringLiteral("neu"));
    ASSERT_TRUE(testing::waitFor([&] { return count->text() == QStringLiteral("No matches"); }));
    QSaveFile replacement(path);
    ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
    replacement.write(pdfBytes(kRewrittenPages));
    ASSERT_TRUE(replacement.commit());
    EXPECT_TRUE(testing::waitFor([&] { return count->text() == QStringLiteral("1 of 4"); }))
        << count->text().toStdString();
}

TEST_F(ReloadTest, ADamagedRewriteKeepsThePagesReadBefore) {
    const QString path = testing::fixturePdf("damaged.pdf");
    open(path);
    pageView()->goToPage(2);
    waitUntilDrawn();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("%PDF-1.4\nnothing of a document\n%%EOF\n");
    }
    ASSERT_TRUE(testing::waitFor([&] { return statusText().contains(QStringLiteral("cannot")); }));
    EXPECT_EQ(statusText(), QStringLiteral("damaged.pdf changed on disk and cannot be read: the "
                                           "pages shown are those read before"));
    EXPECT_EQ(pageView()->pageCount(), 3);
    EXPECT_EQ(pageView()->currentPage(), 2);
    // Written whole again, it is read once more.
    QSaveFile repaired(path);
    ASSERT_TRUE(repaired.open(QIODevice::WriteOnly));
    repaired.write(pdfBytes(kRewrittenPages));
    ASSERT_TRUE(repaired.commit());
    ASSERT_TRUE(waitForWordOn(2, QStringLiteral("Neu")));
    EXPECT_EQ(pageView()->currentPage(), 2);
}

} // namespace
} // namespace falbrix
