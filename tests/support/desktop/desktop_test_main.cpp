// The desktop tests run their QApplication on a desktop of their own (Xvfb with openbox),
// started before it and ended after it; listing the tests needs no desktop.
#include "tests/support/desktop/desktop_session.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<falbrix::testing::DesktopSession> desktop;
    if (!::testing::GTEST_FLAG(list_tests))
        desktop = std::make_unique<falbrix::testing::DesktopSession>();
    qputenv("QT_QPA_PLATFORM", desktop && desktop->started() ? "xcb" : "offscreen");
    int result = 0;
    {
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
