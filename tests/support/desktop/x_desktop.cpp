/*
 * Sends input and questions over one Xlib connection, opened in the constructor and closed in the
 * destructor. Keys and mouse events are faked through XTest, and XSync then waits until the server
 * has taken them, which says nothing yet about the application having handled them. What the
 * window manager reports is read from window properties: windowsOf() asks the root window through
 * atomsOf(), and maximized() asks the client window. Other calls need a connection, so connected()
 * comes first.
 */
#include "tests/support/desktop/x_desktop.h"

#include <QGuiApplication>
#include <QStyleHints>

// After Qt's headers: Xlib's macros (Bool, Status) would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace falbrix::testing {
namespace {

// Compared with a Manhattan length: 5 right and 3 down makes 8 and counts as the same place, 5 and
// 4 makes 9 and does not.
constexpr int kSamePlace = 8; // pixels

} // namespace

XDesktop::XDesktop() : m_display(XOpenDisplay(nullptr)) {}

XDesktop::~XDesktop() {
    if (m_display)
        XCloseDisplay(m_display);
}

// The key goes down and up without a modifier, so a name such as "A" presses the same key as "a"
// and gives the lower-case letter.
void XDesktop::pressKey(const char* name) {
    const KeyCode key = XKeysymToKeycode(m_display, XStringToKeysym(name));
    XTestFakeKeyEvent(m_display, key, True, CurrentTime);
    XTestFakeKeyEvent(m_display, key, False, CurrentTime);
    XSync(m_display, False);
}

void XDesktop::type(const std::string& text) {
    for (const char character : text) {
        // Letters and digits are their own X key names; a blank has to be spelled out.
        const char name[2] = {character, '\0'};
        pressKey(character == ' ' ? "space" : name);
    }
}

void XDesktop::click(QPoint screenPoint) {
    // A click where the last one was, sooner than a double click's interval, would be taken
    // for the second half of one (also by a window that came after the last one).
    static std::chrono::steady_clock::time_point lastTime;
    // Far enough off the screen that a first click, even at (0, 0), does not wait. Both statics
    // are shared by all XDesktop objects of the process.
    static QPoint lastPoint(-100, -100);
    const auto interval =
        std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    const QPoint moved = screenPoint - lastPoint;
    if (moved.manhattanLength() <= kSamePlace)
        std::this_thread::sleep_until(lastTime + interval);
    // The pointer comes from beside the point, as a hand brings it: a window that appeared
    // under a resting pointer has not seen it enter yet.
    XTestFakeMotionEvent(m_display, -1, screenPoint.x() - 1, screenPoint.y() - 1, CurrentTime);
    XTestFakeMotionEvent(m_display, -1, screenPoint.x(), screenPoint.y(), CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
    lastTime = std::chrono::steady_clock::now();
    lastPoint = screenPoint;
}

void XDesktop::drag(QPoint from, QPoint to) {
    constexpr int kSteps = 10;
    XTestFakeMotionEvent(m_display, -1, from.x(), from.y(), CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XSync(m_display, False);
    for (int step = 1; step <= kSteps; ++step) {
        // Multiplying before dividing keeps the steps even: from x 100 to 200, step 3 lands on
        // 130, and step 10 is exactly the end point.
        const QPoint at = from + (to - from) * step / kSteps;
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
        XSync(m_display, False);
        // The window manager follows motion as it comes, not a jump at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}

QSize XDesktop::windowSize(unsigned long window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return {};
    return QSize(attributes.width, attributes.height);
}

// The request is a client message to the root window, where the window manager listens. XSync
// ensures that the server has it, not that the window manager has acted, so a test must still wait
// for maximized() or the new size.
void XDesktop::askToMaximize(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] =
        static_cast<long>(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 2; // from a pager or the user
    XSendEvent(m_display, DefaultRootWindow(m_display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(m_display, False);
}

bool XDesktop::maximized(unsigned long window) {
    const std::vector<unsigned long> state = atomsOf(window, "_NET_WM_STATE", XA_ATOM);
    const unsigned long vertical = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    return std::find(state.begin(), state.end(), vertical) != state.end();
}

bool XDesktop::hasWindowManager() {
    return !windowsOf("_NET_SUPPORTING_WM_CHECK").empty();
}

unsigned long XDesktop::activeWindow() {
    const std::vector<unsigned long> active = windowsOf("_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

std::vector<unsigned long> XDesktop::stackingOrder() {
    return windowsOf("_NET_CLIENT_LIST_STACKING");
}

// The order runs from bottom to top, so a later position is higher: in {5, 9, 7}, window 7 is
// above 5. A window is not above itself.
bool XDesktop::above(unsigned long window, unsigned long other) {
    const std::vector<unsigned long> order = stackingOrder();
    const auto at = std::find(order.begin(), order.end(), window);
    const auto otherAt = std::find(order.begin(), order.end(), other);
    return at != order.end() && otherAt != order.end() && at > otherAt;
}

std::vector<unsigned long> XDesktop::windowsOf(const char* property) {
    return atomsOf(DefaultRootWindow(m_display), property, XA_WINDOW);
}

std::vector<unsigned long> XDesktop::atomsOf(unsigned long window, const char* property,
                                             unsigned long type) {
    std::vector<unsigned long> values;
    Atom got = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(m_display, property, False);
    // A property that is missing or of another type leaves the list empty, without an error. The
    // length 4096 counts 32-bit units, so at most that many values are read.
    if (XGetWindowProperty(m_display, window, name, 0, 4096, False, type, &got, &format, &count,
                           &remaining, &data) == Success &&
        data && got == type && format == 32) {
        // Format 32 comes as longs, whatever their size.
        const auto* read = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long index = 0; index < count; ++index) {
            // Zero means no window, as in _NET_ACTIVE_WINDOW when nothing is active; dropping it
            // lets activeWindow() and hasWindowManager() test for an empty list.
            if (read[index] != 0)
                values.push_back(read[index]);
        }
    }
    if (data)
        XFree(data);
    return values;
}

} // namespace falbrix::testing
