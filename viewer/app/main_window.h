// The viewer's main window: document tabs, menus, the toolbar with the page and zoom boxes, the
// find bar, the sidebar, and the plug-in host.
#pragma once

#include "viewer/app/document_window.h"
#include "viewer/app/reading_positions.h"
#include "viewer/app/recent_files.h"
#include "viewer/app/sidebar_panel.h"
#include "viewer/host/plugin_host.h"
#include "viewer/host/viewer_shell.h"
#include "viewer/pdf/pdf_document.h"

#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

class QAction;
class QDockWidget;
class QPrinter;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabWidget;

namespace falbrix::view {
class PageView;
class PresentationView;
} // namespace falbrix::view

namespace falbrix::app {

class FindBar;
class SideBySide;
class Sidebar;
class ZoomBox;

class MainWindow : public QMainWindow, public host::ViewerShell {
    Q_OBJECT
public:
    // The recent files and where each document was left are kept in `settingsFile`; without
    // one, only for the window's life (tests, benchmarks).
    explicit MainWindow(const QString& settingsFile = QString());
    ~MainWindow() override;

    // The settings file in the user's configuration folder.
    static QString userSettingsFile();

    host::PluginHost& pluginHost() { return *m_host; }
    // Loads every module of the folders through its hand-shake; with `start`, registers and
    // initialises them too.
    void loadPlugins(const QStringList& folders, bool start = true);
    // Shows the window, then sends notification 0.
    void showAndNotify();
    // Opens files given by the user, each where it was left; every file that does not open is
    // reported with the reason, all in one message.
    void openFiles(const QStringList& paths);
    DocumentWindow* documentAt(int index) const;
    int documentCount() const;

    // host::ViewerShell
    DocumentWindow* addDocument(const QString& path) override;
    void removeDocument(host::ShellDocument* document) override;
    DocumentWindow* currentDocument() const override;
    void showDocument(host::ShellDocument* document) override;
    QMenuBar* viewerMenuBar() const override;
    QWidget* viewerWindow() override { return this; }
    void modelessWindowsChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // main_window.cpp: the documents and the window around them.
    void currentDocumentChanged();
    // The sidebar as the document in front had it, and what the user makes of it remembered
    // with the document.
    void showSidebarOf(const DocumentWindow& document);
    void sidebarChanged();
    void followDocumentFile(DocumentWindow* document);
    void reportOpenFailures(const QStringList& failures);
    void offerSelection(const view::PageView& pageView);
    view::PageView* currentPageView() const;
    void withCurrentView(void (*step)(view::PageView&));
    void shutDown();

    // main_window_commands.cpp: the menus and what their commands do.
    void buildMenus();
    QMenu* addNamedMenu(const QString& title, const QString& name);
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildGoMenu();
    void fillRecentFiles();
    void fillWindowMenu();
    void fillAboutExtensions();
    void updateCommands();
    void showOpenDialog();
    void setFullScreen(bool on);
    void startPresentation();
    void showPageMenu(QPoint globalPoint, QPoint viewportPoint);
    void openExternalLink(const QString& url);

    // main_window_toolbar.cpp: the toolbar, its page box and zoom box.
    void buildToolBar();
    void goToTypedPage();
    void applyZoom(view::ZoomMode mode, double factor);
    void updatePageBox();

    // main_window_printing.cpp: the Print command.
    void print();
    void print(QPrinter& printer, const QString& path, const QString& title, int currentPage);
    void printAsPictures(const pdf::PdfDocument& document, QPrinter& printer, const QString& title,
                         int currentPage);

    QTemporaryDir m_scratch;
    // Why the settings file given cannot be read, in which case the settings are kept in the
    // scratch folder for this run; empty when it can.
    QString m_settingsProblem;
    QSettings m_settings;
    ReadingPositions m_positions;
    RecentFiles m_recent;
    QStackedWidget* m_stack;
    QLabel* m_emptyHint;
    QTabWidget* m_tabs;
    FindBar* m_findBar;
    Sidebar* m_sidebar;
    SideBySide* m_sideBySide = nullptr; // a child of the window
    QLineEdit* m_pageBox = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    ZoomBox* m_zoomBox = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_aboutExtensions = nullptr;
    // The commands the toolbar offers too.
    QAction* m_open = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_find = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_fitWidth = nullptr;
    QAction* m_fitPage = nullptr;
    QAction* m_facing = nullptr;
    QAction* m_showSidebar = nullptr;
    QAction* m_fullScreen = nullptr;
    // The commands of the pages' right-click menu, nullptr between groups.
    std::vector<QAction*> m_pageMenuActions;
    std::vector<QDockWidget*> m_sidebarsBeforeFullScreen;
    QPointer<view::PresentationView> m_presentation;
    std::vector<QMetaObject::Connection> m_viewConnections;
    pdf::PdfOpenError m_lastOpenError = pdf::PdfOpenError::None;
    std::unique_ptr<host::PluginHost> m_host;
    bool m_shutDown = false;
    // The sidebar is being set for the document in front, or hidden for full screen: no choice
    // of the user's.
    bool m_settingSidebar = false;
};

} // namespace falbrix::app
