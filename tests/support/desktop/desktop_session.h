// A desktop of the test's own: a virtual X server on a display no one else uses, with a window
// manager (openbox) that stacks and focuses windows as a desktop's window manager does. Made
// before the QApplication, which then runs on it; both processes end with the session.
#pragma once

#include <string>
#include <sys/types.h>

namespace falbrix::testing {

class DesktopSession {
public:
    // Starts Xvfb and openbox and points DISPLAY at them; see started() and whyNot().
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Whether both programs are installed: tests without them are skipped, not failed.
    static bool programsInstalled();
    // The session of this process, or nullptr (as while the tests are only listed).
    static DesktopSession* current() { return s_current; }

    bool started() const { return m_started; }
    // Why the desktop is not there, for the test's message.
    const std::string& whyNot() const { return m_whyNot; }
    // ":N"
    const std::string& display() const { return m_display; }

private:
    bool startServer();
    bool startWindowManager();
    void stop(pid_t& process);

    static inline DesktopSession* s_current = nullptr;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_display;
    bool m_started = false;
    std::string m_whyNot;
};

} // namespace falbrix::testing
