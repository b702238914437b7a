// An X server of the benchmark's own (Xvfb on a free display, openbox managing it, every window
// maximized without a frame), what its screen shows, and keys typed into it as a user types.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace falbrix::bench {

class XDisplay {
public:
    // Throws std::runtime_error when the server or the window manager cannot be started.
    XDisplay(int width, int height, const std::string& workFolder);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // ":N", for the viewers' DISPLAY.
    const std::string& name() const { return m_name; }
    // A digest of the middle of the screen, where the pages show: away from tool bars, status
    // lines and blinking text cursors.
    uint64_t pagesDigest() const;
    // The middle of the screen is one colour other than white: no page shows there (blank
    // paper is white).
    bool noPageShown() const;
    // The whole screen as a PPM file, for looking at what a viewer showed.
    void saveScreen(const std::string& path) const;
    // Presses and releases the key of `keysym` with Control, Shift as needed by the layout.
    void key(unsigned long keysym, bool control = false);
    // Each character of the text as a key.
    void type(const std::string& text);

private:
    XImage* grab(int x, int y, int width, int height) const;

    int m_width;
    int m_height;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_name;
    Display* m_display = nullptr;
};

} // namespace falbrix::bench
