// The small yellow window that explains a control while the cursor rests on it. It sizes itself
// to its text, never takes the focus, and goes away on a key, a mouse button, any movement of
// the cursor, or after four seconds.
#pragma once

#include "plugin/framework/window.h"

#include <QFont>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

namespace falbrix {

// Where the tip reads the cursor and the clock; tests put their own in.
struct TipEnvironment {
    std::function<QPoint()> cursorPosition;     // screen coordinates
    std::function<std::uint32_t()> millisecond; // milliseconds since some fixed start
    static TipEnvironment system();
};

class CHoverTip : public Window {
public:
    static constexpr int kTimer = 2;
    static constexpr int kTickMilliseconds = 50;
    static constexpr std::uint32_t kLifetimeMilliseconds = 4000;

    explicit CHoverTip(TipEnvironment environment = TipEnvironment::system());

    // Shows the text with the tip's top-left corner at the screen point, or moved as little as
    // it takes to stay on the screen there; false when the window could not be made.
    virtual bool ShowTip(const QString& text, int x, int y);
    // Stops the timer and asks the window to close; closing destroys it. Harmless twice.
    void Dismiss();

    const QString& text() const { return m_text; }
    const QFont& tipFont() const { return m_font; }

    // Lines of a text: one more than it has line breaks (CR LF, LF or CR).
    static int lineCount(const QString& text);
    // The tip's height for a number of lines in a font with this line height.
    static int tipHeight(int lines, int lineHeight);
    // The height of a text line in the display's default font.
    static int displayLineHeight();
    // The line height the tip's height rule uses: the display font's, but at least 2 pixels
    // more than the tip font's.
    int lineHeight() const;

protected:
    void OnTimer(int number) override;
    void OnPaint(QPainter& painter) override;
    bool OnEvent(QEvent* event) override;

private:
    int measureWidth() const;

    QString m_text;
    QFont m_font;
    QPoint m_shownAt;
    QPoint m_currentCursor;
    std::uint32_t m_shownTime = 0;
    std::uint32_t m_currentTime = 0;
    TipEnvironment m_environment;
};

} // namespace falbrix
