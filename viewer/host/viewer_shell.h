// What the plug-in host needs of the main window.
#pragma once

#include <QString>

class QMenuBar;

namespace falbrix::app {
class DocumentWindow;
}

namespace falbrix::host {

class ViewerShell {
public:
    virtual ~ViewerShell() = default;
    // A new tab made current, or nullptr when the file is no readable PDF.
    virtual app::DocumentWindow* addDocument(const QString& path) = 0;
    // Removes the tab; the window is deleted from the event loop, so callers up the stack
    // that still run inside it are unharmed.
    virtual void removeDocument(app::DocumentWindow* window) = 0;
    virtual app::DocumentWindow* currentDocument() const = 0;
    virtual void showDocument(app::DocumentWindow* window) = 0;
    virtual QMenuBar* viewerMenuBar() const = 0;
    virtual void modelessWindowsChanged() = 0;
};

} // namespace falbrix::host
