// The viewer's main window: document tabs, menus, the page box, the find bar, the outline, and
// the plug-in host.
#pragma once

#include "viewer/app/document_window.h"
#include "viewer/app/reading_positions.h"
#include "viewer/app/recent_files.h"
#include "viewer/host/plugin_host.h"
#include "viewer/host/viewer_shell.h"
#include "viewer/pdf/pdf_document.h"

#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

class QAction;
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
class OutlineSidebar;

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
    void modelessWindowsChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // main_window.cpp: the documents and the window around them.
    void buildPageBox();
    void goToTypedPage();
    void currentDocumentChanged();
    void updatePageBox();
    void reportOpenFailures(const QStringList& failures);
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
    void print();
    void setFullScreen(bool on);
    void startPresentation();
    void showPageMenu(QPoint globalPoint, QPoint viewportPoint);
    void openExternalLink(const QString& url);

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
    OutlineSidebar* m_outline;
    QLineEdit* m_pageBox;
    QLabel* m_pageCountLabel;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_aboutExtensions = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_fullScreen = nullptr;
    // The commands of the pages' right-click menu, nullptr between groups.
    std::vector<QAction*> m_pageMenuActions;
    QPointer<view::PresentationView> m_presentation;
    std::vector<QMetaObject::Connection> m_viewConnections;
    pdf::PdfOpenError m_lastOpenError = pdf::PdfOpenError::None;
    std::unique_ptr<host::PluginHost> m_host;
    bool m_shutDown = false;
};

} // namespace falbrix::app
