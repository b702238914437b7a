// An X server of the test process's own on a free display (Xvfb -displayfd) with openbox as its
// window manager, for the tests of how the viewer's windows meet on a desktop; both end with it.
#pragma once

#include <string>
#include <sys/types.h>

namespace falbrix::testing {

class DesktopSession {
public:
    DesktopSession() = default;
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts both and sets DISPLAY; false, with the reason, when the server does not come up.
    bool start(const std::string& screenSize, std::string& failure);
    // Once the application is connected to the server: waits until the window manager runs, so
    // that every window the tests show is framed.
    static bool waitForWindowManager();

private:
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
};

} // namespace falbrix::testing
