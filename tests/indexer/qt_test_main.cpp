// Runs the tests inside a QGuiApplication on the offscreen platform, for Qt's PDF writer.
#include <QGuiApplication>

#include <cairo.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    cairo_debug_reset_static_data(); // the generated PDF files' font caches
    return result;
}
