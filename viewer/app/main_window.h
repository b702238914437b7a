// The viewer's main window: document tabs, menus, the page box, and the plug-in host.
#pragma once

#include "app/document_window.h"
#include "host/plugin_host.h"
#include "host/viewer_shell.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace falbrix::view {
class PageView;
}

namespace falbrix::app {

class MainWindow : public QMainWindow, public host::ViewerShell {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    host::PluginHost& pluginHost() { return *m_host; }
    // Loads every module of the folders through its hand-shake; with `start`, registers and
    // initialises them too.
    void loadPlugins(const QStringList& folders, bool start = true);
    // Shows the window, then sends notification 0.
    void showAndNotify();
    // Opens files given by the user; a file that is no readable PDF is reported in the status bar.
    void openFiles(const QStringList& paths);
    DocumentWindow* documentAt(int index) const;
    int documentCount() const;

    // host::ViewerShell
    DocumentWindow* addDocument(const QString& path) override;
    void removeDocument(host::ShellDocument* document) override;
    DocumentWindow* currentDocument() const override;
    void showDocument(host::ShellDocument* document) override;
    QMenuBar* viewerMenuBar() const override;
    void modelessWindowsChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildPageBox();
    QMenu* addNamedMenu(const QString& title, const QString& name);
    void fillWindowMenu();
    void fillAboutExtensions();
    void updatePageBox();
    view::PageView* currentPageView() const;
    void withCurrentView(void (*step)(view::PageView&));
    void shutDown();

    QTabWidget* m_tabs;
    QLineEdit* m_pageBox;
    QLabel* m_pageCountLabel;
    QMenu* m_windowMenu;
    QMenu* m_aboutExtensions;
    std::unique_ptr<host::PluginHost> m_host;
    bool m_shutDown = false;
};

} // namespace falbrix::app
