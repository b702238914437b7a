// The X server's side of a desktop test: real input through the XTest extension, which goes
// where the window manager's focus is, and what the window manager says of the windows (the
// active one, the stacking order). Window ids are those of the client windows (QWidget::winId).
#pragma once

#include <QPoint>
#include <QSize>

#include <string>
#include <vector>

struct _XDisplay;

namespace falbrix::testing {

class XDesktop {
public:
    // Connects to DISPLAY; connected() is false when that fails.
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool connected() const { return m_display != nullptr; }
    // Whether a window manager runs on the display (_NET_SUPPORTING_WM_CHECK).
    bool hasWindowManager();

    // A key by its X name ("Return", "Down", "a"), pressed and released.
    void pressKey(const char* name);
    // Lower-case letters, digits and blanks, key by key.
    void type(const std::string& text);
    // The left button, pressed and released at a point of the screen.
    void click(QPoint screenPoint);
    // The left button pressed at one point, moved to the other by small steps and released,
    // as a hand drags a window by its title bar.
    void drag(QPoint from, QPoint to);

    // The size of the window as the X server has it now, what the window manager granted.
    QSize windowSize(unsigned long window);
    // Asks the window manager to maximize the window, as its maximize button does.
    void askToMaximize(unsigned long window);
    // Whether the window manager holds the window maximized (_NET_WM_STATE).
    bool maximized(unsigned long window);
    // _NET_ACTIVE_WINDOW, 0 for none.
    unsigned long activeWindow();
    // _NET_CLIENT_LIST_STACKING, bottom to top.
    std::vector<unsigned long> stackingOrder();
    // Whether the window lies above the other one in the window manager's stacking order;
    // false when either is not in it.
    bool above(unsigned long window, unsigned long other);

private:
    // The root window's property of windows.
    std::vector<unsigned long> windowsOf(const char* property);
    // A property of 32-bit values (windows, atoms) of the window.
    std::vector<unsigned long> atomsOf(unsigned long window, const char* property,
                                       unsigned long type);

    _XDisplay* m_display = nullptr;
};

} // namespace falbrix::testing
