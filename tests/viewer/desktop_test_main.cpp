// The viewer's tests on a desktop: an X server and window manager of the process's own, the
// viewer on Qt's X11 platform. Listing the tests needs neither.
#include "tests/viewer/desktop_session.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool listing = false;
    for (int index = 1; index < argc; ++index) {
        listing |= std::strcmp(argv[index], "--gtest_list_tests") == 0;
    }
    falbrix::testing::DesktopSession desktop;
    if (listing) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        std::string failure;
        if (!desktop.start("1024x768", failure)) {
            std::fprintf(stderr, "no desktop for the tests: %s\n", failure.c_str());
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int result = 0;
    {
        // Gone before its X server.
        QApplication application(argc, argv);
        if (!listing && !falbrix::testing::DesktopSession::waitForWindowManager()) {
            std::fprintf(stderr, "no desktop for the tests: openbox did not take the screen\n");
            return 1;
        }
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
