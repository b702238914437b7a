/*
 * Gives tests a desktop of their own: it starts an X server on a free display, points DISPLAY at
 * it and then starts a window manager there. The order matters, as the window manager and the X
 * connection find the server through DISPLAY. When a step fails, the reason is kept in m_whyNot
 * and later steps are skipped; the destructor stops whatever did start.
 */
#include "tests/support/desktop/desktop_session.h"

#include "tests/support/desktop/x_desktop.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace falbrix::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartPatience = 15s; // a sanitizer build on a busy machine starts slowly

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // "/usr/bin:/bin" gives /usr/bin, then /bin with end at 13, and start 14 ends the loop.
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        struct stat info {};
        // Folders can pass the X_OK test too, hence the check for a regular file.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Runs the program in a child that ends with this process, its output thrown away; keep is the
// one descriptor besides the standard ones it inherits open, -1 for none.
pid_t spawn(const std::vector<std::string>& arguments, int keep) {
    // The parent returns here with the child's id, or -1 if the fork failed; the rest runs in the
    // child alone.
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int nowhere = ::open("/dev/null", O_RDWR);
    ::dup2(nowhere, STDIN_FILENO);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    for (int descriptor = 3; descriptor < 1024; ++descriptor) {
        if (descriptor != keep)
            ::close(descriptor);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execvp needs the null at the end. It returns only on failure, and _exit then skips the exit
    // handlers copied from the parent.
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

} // namespace

DesktopSession::DesktopSession() {
    s_current = this;
    if (!programsInstalled()) {
        m_whyNot = "Xvfb and openbox are not installed (scripts/install-deps.sh installs them)";
        return;
    }
    m_started = startServer() && startWindowManager();
}

DesktopSession::~DesktopSession() {
    s_current = nullptr;
    // The window manager goes first, while its server still runs.
    stop(m_windowManager);
    stop(m_server);
}

bool DesktopSession::programsInstalled() {
    return onPath("Xvfb") && onPath("openbox");
}

bool DesktopSession::startServer() {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        m_whyNot = "no pipe for Xvfb's display number";
        return false;
    }
    // -displayfd: the server picks a display no one uses and writes its number there.
    m_server = spawn({"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", "1280x1024x24",
                      "-nolisten", "tcp"},
                     pipe[1]);
    ::close(pipe[1]);
    // With the parent's write end closed, a server that dies gives end of file, and the loop need
    // not wait out the deadline.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartPatience;
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{pipe[0], POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0)
            continue;
        char chunk[16];
        const ssize_t got = ::read(pipe[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        number.append(chunk, static_cast<size_t>(got));
    }
    ::close(pipe[0]);
    // "99\n" gives 2 and so ":99"; no output, or a number without its newline, gives npos and
    // counts as a failure.
    const size_t digits = number.find_first_not_of("0123456789");
    if (m_server < 0 || digits == 0 || digits == std::string::npos) {
        m_whyNot = "Xvfb did not start";
        return false;
    }
    m_display = ":" + number.substr(0, digits);
    ::setenv("DISPLAY", m_display.c_str(), 1);
    return true;
}

bool DesktopSession::startWindowManager() {
    m_windowManager = spawn({"openbox", "--sm-disable"}, -1);
    XDesktop desktop;
    const auto deadline = std::chrono::steady_clock::now() + kStartPatience;
    // A failed connection ends the wait at once.
    while (desktop.connected() && !desktop.hasWindowManager() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    if (!desktop.connected() || !desktop.hasWindowManager()) {
        m_whyNot = "openbox did not start on " + m_display;
        return false;
    }
    return true;
}

void DesktopSession::stop(pid_t& process) {
    // kill with 0 or -1 would signal a whole group of processes, not one.
    if (process <= 0)
        return;
    ::kill(process, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // 0 means still running; any other result ends the wait, and an ended child is reaped by it.
    while (::waitpid(process, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(process, SIGKILL);
            ::waitpid(process, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    process = -1;
}

} // namespace falbrix::testing
