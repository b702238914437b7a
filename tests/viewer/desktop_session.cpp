/*
 * Gives tests a desktop of their own: a virtual X server and a window manager, run as child
 * processes. start launches the server, reads the display number it chose from a pipe, puts that
 * into DISPLAY and then launches the window manager, which needs it. It has to run before the
 * QGuiApplication is created, while waitForWindowManager uses that application's X connection and
 * so comes after. The destructor ends both children.
 */
#include "tests/viewer/desktop_session.h"

#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace falbrix::testing {

namespace {

constexpr int kServerStartMilliseconds = 20000;

// Its output goes nowhere: the server tells of every display it finds taken.
pid_t spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp looks in PATH and returns an error number instead of setting errno. environ is
    // read at the call, so openbox gets the DISPLAY that start has just set.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

void end(pid_t& pid) {
    // The check matters because kill with -1 would signal every process the user may signal.
    // Setting pid back to -1 lets the destructor follow a failed start.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

// The display number the server writes to the pipe once it listens, or "" after the wait.
std::string readDisplay(int fd) {
    std::string number;
    char c = 0;
    pollfd watched{fd, POLLIN, 0};
    // The wait applies to each byte. If the server dies, read returns 0 and c is not a line end,
    // so half a number, such as the first 9 of 99, is dropped.
    while (poll(&watched, 1, kServerStartMilliseconds) > 0 && read(fd, &c, 1) == 1 && c != '\n') {
        number += c;
    }
    return c == '\n' ? number : std::string();
}

} // namespace

DesktopSession::~DesktopSession() {
    end(m_windowManager);
    end(m_server);
}

bool DesktopSession::start(const std::string& screenSize, std::string& failure) {
    int fds[2];
    if (pipe(fds) != 0) {
        failure = std::strerror(errno);
        return false;
    }
    m_server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      screenSize + "x24", "-nolisten", "tcp"});
    // The parent's copy of the write end has to go, or a server that exits would go unnoticed
    // until the wait runs out.
    close(fds[1]);
    const std::string display = m_server > 0 ? readDisplay(fds[0]) : std::string();
    close(fds[0]);
    if (display.empty()) {
        failure = "Xvfb did not start (Debian: xvfb)";
        end(m_server);
        return false;
    }
    setenv("DISPLAY", (":" + display).c_str(), 1);
    m_windowManager = spawn({"openbox"});
    if (m_windowManager <= 0) {
        failure = "openbox did not start (Debian: openbox)";
        return false;
    }
    return true;
}

bool DesktopSession::waitForWindowManager() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    // The 0 has the server create the atom if it does not exist yet, so this works even before the
    // window manager uses the name.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (!atom) {
        return false;
    }
    const xcb_atom_t check = atom->atom;
    free(atom);
    // The window manager names a window of its own on the root once it manages the screen.
    return QTest::qWaitFor(
        [&] {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1),
                nullptr);
            const bool named = property && xcb_get_property_value_length(property) > 0;
            free(property);
            return named;
        },
        kServerStartMilliseconds);
}

} // namespace falbrix::testing
