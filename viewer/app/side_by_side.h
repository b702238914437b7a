// Room for a plug-in's window beside the main window: when a window a plug-in registered first
// shows over the main window, the main window moves to its right, narrowed where the screen
// ends, so that the plug-in's window covers none of the pages. The main window stays where it
// is when the user placed it (moved or resized it in this run, or it came back where it was
// left), when it is maximized, full screen or minimized, and when the screen has too little
// room to the right of the other window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>
#include <vector>

class QWidget;

namespace falbrix::app {

// Narrower than this, a main window shows too little of a page to read it.
constexpr int kNarrowestMainWindow = 480;
// Between the plug-in's window and the main window moved beside it.
constexpr int kGapBesideWindow = 4;
// A plug-in's window this long unchanged after it first showed has the place and size the window
// manager granted: it maps a window at the size it had when shown, and grants the size asked for
// after that. The main window makes room then.
constexpr int kSettledMs = 150;

// Where the main window's frame goes to lie to the right of the other window's frame, inside the
// screen's free area and at least `narrowest` wide: its top and height stay, its width too where
// the screen has room for it. None when the frames do not overlap or there is no such room.
std::optional<QRect> frameBeside(const QRect& frame, const QRect& other, const QRect& free,
                                 int narrowest);

class SideBySide : public QObject {
public:
    // Watches where the window is from its first show on.
    explicit SideBySide(QWidget& window);

    // The window was put back where the user left it: it stays there.
    void keepPlace() { m_keepPlace = true; }
    // Makes room for the plug-in's window when it first shows; for each window once.
    void follow(QWidget* pluginWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool placedByUser() const;
    void makeRoomFor(const QWidget& other);

    QWidget& m_window;
    bool m_keepPlace = false;
    // Where the window manager or the viewer itself last put the window: any other place is
    // the user's.
    std::optional<QRect> m_ownPlace;
    std::vector<QPointer<QWidget>> m_followed;
};

} // namespace falbrix::app
