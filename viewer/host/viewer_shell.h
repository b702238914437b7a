// What the plug-in host needs of the viewer around it: its open documents and its menu bar.
// The host knows the viewer's windows only through these two interfaces.
#pragma once

#include "viewer/host/host_words.h"

#include <QString>

#include <functional>
#include <vector>

class QMenuBar;
class QWidget;

namespace falbrix::view {
class PageView;
class ShownPages;
} // namespace falbrix::view

namespace falbrix::host {

// One open document as the host reaches it.
class ShellDocument {
public:
    virtual ~ShellDocument() = default;
    // The document's window, whose address is its window handle.
    virtual QWidget* documentWidget() = 0;
    virtual view::PageView* pageView() const = 0;
    // What a plug-in's page view handle stands for: the view that shows the document's pages
    // now, a presentation of it while one runs, else the page view.
    virtual view::ShownPages& shownPages() = 0;
    // Called each time that view announces its current page drawn.
    virtual void setPageDrawnHandler(std::function<void()> handler) = 0;
    virtual int pageCount() const = 0;
    // page must be in range; the list may go once the words of other pages are read.
    virtual const std::vector<HostWord>& words(int page) = 0;
};

class ViewerShell {
public:
    virtual ~ViewerShell() = default;
    // A new document made current, or nullptr when the file is no readable PDF.
    virtual ShellDocument* addDocument(const QString& path) = 0;
    // Removes the document; its window is deleted from the event loop, so callers up the stack
    // that still run inside it are unharmed.
    virtual void removeDocument(ShellDocument* document) = 0;
    virtual ShellDocument* currentDocument() const = 0;
    virtual void showDocument(ShellDocument* document) = 0;
    virtual QMenuBar* viewerMenuBar() const = 0;
    // The window plug-ins' top-level windows are transient for.
    virtual QWidget* viewerWindow() = 0;
    virtual void modelessWindowsChanged() = 0;
};

} // namespace falbrix::host
