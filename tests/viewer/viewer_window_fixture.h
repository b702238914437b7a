// A viewer window for the tests of its commands: its own settings file, documents opened the
// way the user opens them, and the mouse and keys sent as real events.
#pragma once

#include "tests/viewer/viewer_test_support.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/view/page_view.h"

#include <QStatusBar>
#include <QTemporaryDir>

#include <memory>

namespace falbrix::testing {

class ViewerWindowTest : public ::testing::Test {
protected:
    ViewerWindowTest() { makeWindow(); }

    // A new window on the same settings file, as when the viewer starts again.
    void makeWindow() {
        m_window.reset();
        m_window = std::make_unique<app::MainWindow>(settingsFile());
        m_window->resize(900, 1000);
        m_window->showAndNotify();
        QApplication::setActiveWindow(m_window.get());
    }
    QString settingsFile() const { return m_folder.filePath(QStringLiteral("viewer.ini")); }

    // Opens the file as the user does and waits until its current page is drawn.
    void open(const QString& path) {
        const int before = m_window->documentCount();
        m_window->openFiles({path});
        ASSERT_EQ(m_window->documentCount(), before + 1);
        waitUntilDrawn();
    }
    // Waits until the current page is drawn as the view now shows it, however soon that came
    // after what changed it.
    void waitUntilDrawn() { ASSERT_TRUE(waitUntilIdle(*pageView())); }

    view::PageView* pageView() const { return m_window->currentDocument()->pageView(); }
    QWidget* viewport() const { return pageView()->viewport(); }
    const pdf::PdfWord& word(int page, size_t index) const {
        const auto words = m_window->currentDocument()->text().words(page);
        m_keptWords = words;
        return words->at(index);
    }
    // Where a point of a page (in points) lies in the viewport.
    QPoint onScreen(int page, QPointF point) const {
        return pageView()->pageToViewport(page, QRectF(point, QSizeF(0, 0))).topLeft().toPoint();
    }
    QPoint centreOf(int page, size_t wordIndex) const {
        return onScreen(page, word(page, wordIndex).box.center());
    }
    QString statusText() const { return m_window->statusBar()->currentMessage(); }
    void keyClick(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(),
                        key, modifiers);
    }
    // A picture of the window for the eye, beside the test's files.
    void screenshot(const char* name) const {
        EXPECT_TRUE(m_window->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/%1.png").arg(name)));
    }

    QTemporaryDir m_folder;
    std::unique_ptr<app::MainWindow> m_window;
    mutable view::DocumentText::Words m_keptWords;
};

} // namespace falbrix::testing
