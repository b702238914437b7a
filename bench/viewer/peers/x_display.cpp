/*
 * Runs a private X server with a window manager and keeps one Xlib connection to it, through which
 * the screen is read and keys are sent. The constructor works in a fixed order: the server picks
 * its display number, the connection opens, DISPLAY is set, and only then does openbox start, as
 * it finds the display through that variable. Screen readings go through grab(), whose image each
 * caller destroys; text goes through key(), one character at a time.
 */
#include "bench/viewer/peers/x_display.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace falbrix::bench {

namespace {

// Starts a program found on PATH and returns its process id, or -1 when the fork fails. The child
// keeps its standard streams and `keepOpen` but closes the other descriptors below 256, so it
// holds on to neither the pipe's read end nor the X connection.
pid_t spawn(const char* const* arguments, int keepOpen = -1) {
    const pid_t child = fork();
    if (child == 0) {
        for (int descriptor = 3; descriptor < 256; ++descriptor) {
            if (descriptor != keepOpen) {
                close(descriptor);
            }
        }
        execvp(arguments[0], const_cast<char* const*>(arguments));
        _exit(127);
    }
    return child;
}

// Waits without a limit, so the child must end on SIGTERM. The check matters: kill() with -1 would
// signal every process the user may signal.
void stop(pid_t child) {
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
}

} // namespace

XDisplay::XDisplay(int width, int height, const std::string& workFolder)
    : m_width(width), m_height(height) {
    // The server writes the number of the display it found free into the pipe.
    int numberPipe[2];
    if (pipe(numberPipe) != 0) {
        throw std::runtime_error("no pipe for Xvfb");
    }
    const std::string fd = std::to_string(numberPipe[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* server[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                            screen.c_str(), "-nolisten",  "tcp",      nullptr};
    m_server = spawn(server, numberPipe[1]);
    // The bench must give up its own write end, or the read below would wait forever if Xvfb ended
    // without writing; this way it gets end of file and returns 0.
    close(numberPipe[1]);
    char number[32] = {};
    // One byte is left out so that the zeroed buffer stays terminated for atoi: "99\n" becomes
    // ":99".
    const ssize_t read = ::read(numberPipe[0], number, sizeof number - 1);
    close(numberPipe[0]);
    if (read <= 0) {
        stop(m_server);
        throw std::runtime_error("Xvfb did not start");
    }
    m_name = ":" + std::to_string(std::atoi(number));
    m_display = XOpenDisplay(m_name.c_str());
    if (!m_display) {
        stop(m_server);
        throw std::runtime_error("cannot open display " + m_name);
    }
    const std::string rc = workFolder + "/openbox-rc.xml";
    std::ofstream(rc) << R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="*"><decor>no</decor><maximized>yes</maximized></application>
  </applications>
</openbox_config>
)";
    // Changes the bench's own environment, so openbox and the programs started later inherit the
    // display.
    setenv("DISPLAY", m_name.c_str(), 1);
    const char* manager[] = {"openbox", "--config-file", rc.c_str(), nullptr};
    m_windowManager = spawn(manager);
    // Gives openbox time to take over before the first window is opened.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

XDisplay::~XDisplay() {
    // The connection closes while the server still runs: Xlib's default handling of a lost
    // connection ends the whole process.
    if (m_display) {
        XCloseDisplay(m_display);
    }
    stop(m_windowManager);
    stop(m_server);
}

// The caller owns the image and must free it with XDestroyImage; null means the grab failed.
XImage* XDisplay::grab(int x, int y, int width, int height) const {
    return XGetImage(m_display, DefaultRootWindow(m_display), x, y, static_cast<unsigned>(width),
                     static_cast<unsigned>(height), AllPlanes, ZPixmap);
}

uint64_t XDisplay::pagesDigest() const {
    // The middle three fifths across and half down: a 1000 x 800 screen gives 600 x 400 pixels
    // from (200, 200).
    const int width = m_width * 3 / 5;
    const int height = m_height / 2;
    XImage* image = grab(m_width / 5, m_height / 4, width, height);
    if (!image) {
        // Stands for a failed grab.
        return 0;
    }
    // FNV-1a over the pixels.
    uint64_t digest = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(image->data);
    // Whole rows as stored, any padding at their ends included.
    const size_t size = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    for (size_t at = 0; at < size; ++at) {
        digest = (digest ^ bytes[at]) * 1099511628211ull;
    }
    XDestroyImage(image);
    return digest;
}

// Looks at the same area as pagesDigest(). Grey all over gives true, while white all over or a mix
// of colours gives false. A failed grab counts as no page.
bool XDisplay::noPageShown() const {
    const int width = m_width * 3 / 5;
    const int height = m_height / 2;
    XImage* image = grab(m_width / 5, m_height / 4, width, height);
    if (!image) {
        return true;
    }
    const unsigned long first = XGetPixel(image, 0, 0);
    bool uniform = true;
    // Every fourth pixel each way, a sixteenth of the area, is enough here; the first one that
    // differs ends both loops.
    for (int y = 0; y < height && uniform; y += 4) {
        for (int x = 0; x < width && uniform; x += 4) {
            uniform = XGetPixel(image, x, y) == first;
        }
    }
    XDestroyImage(image);
    // Only the low 24 bits are colour, so what stands above them must not decide.
    return uniform && (first & 0xffffff) != 0xffffff;
}

void XDisplay::saveScreen(const std::string& path) const {
    XImage* image = grab(0, 0, m_width, m_height);
    if (!image) {
        return;
    }
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << m_width << ' ' << m_height << "\n255\n";
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The casts keep the low eight bits after each shift: 0x336699 is written as 33, 66,
            // 99 in hex.
            const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                                 static_cast<char>(pixel)};
            out.write(rgb, 3);
        }
    }
    XDestroyImage(image);
}

void XDisplay::key(unsigned long keysym, bool control) {
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    // The layout's shifted level holds the keysym when the unshifted one does not.
    const bool shift = XkbKeycodeToKeysym(m_display, code, 0, 0) != keysym;
    const KeyCode controlCode = XKeysymToKeycode(m_display, XK_Control_L);
    const KeyCode shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
    // Modifiers go down before the key and come up after it in reverse order, so none stays held
    // for the next keystroke.
    if (control) {
        XTestFakeKeyEvent(m_display, controlCode, True, CurrentTime);
    }
    if (shift) {
        XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
    }
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (shift) {
        XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
    }
    if (control) {
        XTestFakeKeyEvent(m_display, controlCode, False, CurrentTime);
    }
    // Xlib buffers requests; without the flush the keys could stay in the bench. It does not wait
    // for the viewer to act on them.
    XFlush(m_display);
}

void XDisplay::type(const std::string& text) {
    for (const char character : text) {
        // Printable ASCII characters have keysyms equal to their codes, "a" being 0x61. The cast
        // keeps a byte above 127 from turning negative.
        key(static_cast<unsigned char>(character));
        // A little apart, as typed, so no viewer takes two presses for one.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace falbrix::bench
