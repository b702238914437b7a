/*
 * Holds the document tabs and ties them to the sidebar, the find bar, the plug-in host and the
 * stored settings. Opening and closing go through the host: openFiles asks it for each path and
 * then restores the remembered view, while addDocument and removeDocument make and take away the
 * tab itself. A change of tab runs currentDocumentChanged, which points the title, the bars and
 * the commands at the new document. Two flags, m_settingSidebar and m_shutDown, keep sidebar
 * changes the window makes itself from being stored as the user's choice.
 */
#include "viewer/app/main_window.h"

#include "viewer/app/document_window.h"
#include "viewer/app/find_bar.h"
#include "viewer/app/first_exposure.h"
#include "viewer/app/screen_fit.h"
#include "viewer/app/settings_file.h"
#include "viewer/app/side_by_side.h"
#include "viewer/app/sidebar.h"
#include "viewer/host/plugin_folders.h"
#include "viewer/view/page_view.h"
#include "viewer/view/presentation_view.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace falbrix::app {

namespace {
constexpr int kStatusMilliseconds = 10000;
const QString kApplicationTitle = QStringLiteral("falbrix-viewer");
const QString kGeometryKey = QStringLiteral("window/geometry");
// Room for a thumbnail and the outline's titles, the pages keep the rest.
constexpr int kSidebarWidth = 200;
} // namespace

QString MainWindow::userSettingsFile() {
    // The folder depends on the application's name, so a call before that is set gives another
    // path.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/viewer.ini");
}

// With no settings file, or one that has a problem, the settings live in a scratch file: the code
// that uses them stays the same and the given file is not touched. Members are initialised in the
// order they are declared, so m_settingsProblem and m_scratch have to be declared before
// m_settings, which picks its path from them, and m_settings before m_positions and m_recent,
// which are built on it.
MainWindow::MainWindow(const QString& settingsFile)
    : m_settingsProblem(settingsFile.isEmpty() ? QString() : settingsFileProblem(settingsFile)),
      m_settings(settingsFile.isEmpty() || !m_settingsProblem.isEmpty()
                     ? m_scratch.filePath(QStringLiteral("viewer.ini"))
                     : settingsFile,
                 QSettings::IniFormat),
      m_positions(m_settings), m_recent(m_settings), m_stack(new QStackedWidget(this)),
      m_emptyHint(new QLabel(m_stack)), m_tabs(new QTabWidget(m_stack)),
      m_findBar(new FindBar(this)), m_sidebar(new Sidebar(this)) {
    setWindowTitle(kApplicationTitle);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("falbrix-viewer")));
    setAcceptDrops(true);
    m_emptyHint->setObjectName(QStringLiteral("EmptyHint"));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setText(
        tr("No document is open.\n\nOpen a PDF file with File \u25b8 Open (%1), pick one of "
           "File \u25b8 Open Recent, or drop one here.")
            .arg(QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)));
    m_tabs->setObjectName(QStringLiteral("DocumentTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    m_stack->addWidget(m_emptyHint);
    m_stack->addWidget(m_tabs);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_findBar);
    setCentralWidget(central);
    addDockWidget(Qt::LeftDockWidgetArea, m_sidebar);
    resizeDocks({m_sidebar}, {kSidebarWidth}, Qt::Horizontal);
    // Hidden until a document that has a panel is shown.
    m_sidebar->hide();
    connect(m_sidebar, &Sidebar::destinationChosen, this,
            [this](const pdf::PdfDestination& destination) {
                if (view::PageView* pageView = currentPageView()) {
                    pageView->jumpTo(destination);
                }
            });
    connect(m_sidebar, &Sidebar::pageChosen, this, [this](int page) {
        if (view::PageView* pageView = currentPageView()) {
            pageView->jumpTo(view::ViewPosition{page, 0});
        }
    });
    connect(m_sidebar, &Sidebar::panelChanged, this, [this] { sidebarChanged(); });
    m_host = std::make_unique<host::PluginHost>(*this);
    buildMenus();
    buildToolBar();
    // The close button only asks the host; the tab itself goes in removeDocument.
    connect(m_tabs, &QTabWidget::tabCloseRequested, this,
            [this](int index) { m_host->closeWindow(documentAt(index)); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { currentDocumentChanged(); });
    resize(fittedToScreen(*this, QSize(900, 1000)));
    m_sideBySide = new SideBySide(*this);
    // Where the user left the window, on a screen that is still there (else the size above).
    if (restoreGeometry(m_settings.value(kGeometryKey).toByteArray())) {
        m_sideBySide->keepPlace();
    }
    // No tab has been added yet, so no signal came: this call sets the title, the hint and the
    // commands for a window without documents.
    currentDocumentChanged();
    if (!m_settingsProblem.isEmpty()) {
        const QString warning =
            tr("%1 %2: the recent files and where documents were left are not kept this time")
                .arg(settingsFile, m_settingsProblem);
        qWarning("falbrix-viewer: %s", qUtf8Printable(warning));
        statusBar()->showMessage(warning, kStatusMilliseconds);
    }
}

MainWindow::~MainWindow() {
    shutDown();
}

// Runs from closeEvent and again from the destructor, where the flag turns the second run into
// nothing. The order matters: the documents are closed while the modules' code is still loaded,
// and the modules are unloaded last.
void MainWindow::shutDown() {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    // A presentation closed but not yet deleted would go on rendering past the window's end.
    delete m_presentation;
    m_host->closeAllDocuments();
    m_host->unloadModules();
    // The sidebar is hidden as the window goes, which tells of no choice.
    disconnect(m_sidebar, nullptr, this, nullptr);
}

// Every module found is loaded before the first is started. With `start` false they are loaded and
// listed but not started from here.
void MainWindow::loadPlugins(const QStringList& folders, bool start) {
    for (const QString& module : host::findModules(folders)) {
        m_host->loadModule(module);
    }
    if (start) {
        m_host->startModules();
    }
    fillAboutExtensions();
}

void MainWindow::showAndNotify() {
    show();
    m_host->notifyViewerStarted();
}

// A file that does not open is noted and the others still open; the failures are reported together
// at the end. An empty list does nothing.
void MainWindow::openFiles(const QStringList& paths) {
    QStringList failures;
    for (const QString& path : paths) {
        if (!m_host->openDocument(path)) {
            // The error belongs to the latest open, so it is put into words before the next path
            // overwrites it.
            failures.append(tr("%1: %2").arg(path, pdf::describe(m_lastOpenError)));
            continue;
        }
        // This relies on the opened document being the current tab, as addDocument leaves it.
        DocumentWindow* opened = currentDocument();
        if (const std::optional<ReadingPosition> left = m_positions.find(opened->path())) {
            opened->pageView()->setViewState(left->view);
            opened->setSidebarPanel(left->sidebar);
            // The tab was already made current with the panel it took over from the sidebar, and
            // no further change of tab comes to show the remembered one.
            showSidebarOf(*opened);
        }
        m_recent.add(opened->path());
    }
    reportOpenFailures(failures);
}

void MainWindow::reportOpenFailures(const QStringList& failures) {
    if (failures.isEmpty()) {
        return;
    }
    // One failure is named here; three give only "Cannot open 3 files", and the box below lists
    // each with its reason.
    statusBar()->showMessage(failures.size() == 1 ? tr("Cannot open %1").arg(failures.front())
                                                  : tr("Cannot open %1 files").arg(failures.size()),
                             kStatusMilliseconds);
    // Not modal, so that a file given on the command line does not hold the window back.
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Cannot open"),
                                failures.size() == 1 ? tr("This file did not open:")
                                                     : tr("These files did not open:"),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("OpenFailures"));
    box->setInformativeText(failures.join(QLatin1Char('\n')));
    // The box is not kept anywhere: it deletes itself when closed, or goes with the window as its
    // child.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Once the window is on the screen: a box mapped before the window it belongs to lands
    // behind it, and one centred before the window manager placed the window is off centre.
    whenExposed(this, [this, box] {
        box->show();
        // Centred after it laid itself out, which Qt does only after placing it.
        QRect place(QPoint(), box->size());
        place.moveCenter(geometry().center());
        box->setGeometry(place);
        box->activateWindow();
    });
}

DocumentWindow* MainWindow::documentAt(int index) const {
    // An index outside the tabs gives nullptr, since the cast passes a null widget through.
    return qobject_cast<DocumentWindow*>(m_tabs->widget(index));
}

int MainWindow::documentCount() const {
    return m_tabs->count();
}

// Opens the file in a new tab and makes it current. On failure it returns nullptr with the reason
// in m_lastOpenError, and the tabs stay as they were.
DocumentWindow* MainWindow::addDocument(const QString& path) {
    DocumentWindow* window = DocumentWindow::open(path, m_tabs, &m_lastOpenError);
    if (!window) {
        return nullptr;
    }
    // Until it was left with a sidebar of its own, it keeps the one there is.
    window->setSidebarPanel(m_sidebar->panel());
    followDocumentFile(window);
    // The first tab becomes current while it is being added, which runs currentDocumentChanged at
    // once. The sidebar panel therefore has to be set before this line.
    const int index = m_tabs->addTab(window, window->title());
    m_tabs->setTabToolTip(index, window->path());
    view::PageView* pageView = window->pageView();
    connect(pageView, &view::PageView::currentPageChanged, this, [this] { updatePageBox(); });
    // Also a turn and the change to or from two pages.
    connect(pageView, &view::PageView::zoomChanged, this, [this] {
        updatePageBox();
        updateCommands();
    });
    // The captured page view is also the sender, so the pointer holds for as long as the
    // connection does.
    connect(pageView, &view::PageView::selectionChanged, this, [this, pageView] {
        offerSelection(*pageView);
        updateCommands();
    });
    connect(pageView, &view::PageView::historyChanged, this, [this] { updateCommands(); });
    connect(pageView, &view::PageView::externalLinkActivated, this,
            [this](const QString& url) { openExternalLink(url); });
    connect(pageView, &view::PageView::contextMenuRequested, this,
            [this](QPoint globalPoint, QPoint viewportPoint) {
                showPageMenu(globalPoint, viewportPoint);
            });
    m_tabs->setCurrentWidget(window);
    m_stack->setCurrentWidget(m_tabs);
    window->setFocus();
    return window;
}

void MainWindow::offerSelection(const view::PageView& pageView) {
    // For the middle button's paste on X11, as every program there offers what it selects.
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A selection that was cleared leaves the clipboard alone, so what was offered last can still
    // be pasted.
    if (clipboard->supportsSelection() && pageView.hasSelection()) {
        clipboard->setText(pageView.selectedText(), QClipboard::Selection);
    }
}

void MainWindow::removeDocument(host::ShellDocument* document) {
    // The cast is unchecked: the shell's documents have to be the DocumentWindow objects that
    // addDocument made.
    auto* window = static_cast<DocumentWindow*>(document);
    // Read while the page view still exists. A document without a panel of its own is remembered
    // with the sidebar closed.
    m_positions.remember(window->path(), {window->pageView()->viewState(),
                                          window->sidebarPanel().value_or(SidebarPanel::None)});
    const int index = m_tabs->indexOf(window);
    if (index >= 0) {
        m_tabs->removeTab(index);
    }
    // Taking a tab out does not delete its page, so the window is hidden and deleted here. The
    // deletion waits for the event loop, since the call may come from within one of the document's
    // own signals.
    window->hide();
    window->deleteLater();
    currentDocumentChanged();
}

DocumentWindow* MainWindow::currentDocument() const {
    return qobject_cast<DocumentWindow*>(m_tabs->currentWidget());
}

void MainWindow::showDocument(host::ShellDocument* document) {
    m_tabs->setCurrentWidget(static_cast<DocumentWindow*>(document));
    // A plug-in shows pages for the window the user works in: while that is another window of
    // the viewer's process, it keeps the keyboard and stays above the viewer.
    const QWidget* active = QApplication::activeWindow();
    if (active && active != this) {
        return;
    }
    // Reached when the viewer is active already or when no window of this process is.
    raise();
    activateWindow();
}

QMenuBar* MainWindow::viewerMenuBar() const {
    return menuBar();
}

void MainWindow::modelessWindowsChanged() {
    fillWindowMenu();
    // Each change passes all the windows again, so `follow` is also called for ones it was given
    // before.
    for (QWidget* window : m_host->modelessWindows()) {
        m_sideBySide->follow(window);
    }
}

view::PageView* MainWindow::currentPageView() const {
    DocumentWindow* current = currentDocument();
    return current ? current->pageView() : nullptr;
}

// Lets a command act on the current pages without its own test for a document: with no tab open
// the step is not run.
void MainWindow::withCurrentView(void (*step)(view::PageView&)) {
    if (view::PageView* pageView = currentPageView()) {
        step(*pageView);
    }
}

// Brings everything that depends on the current tab into line. Without a document the bars get
// nullptr and the hint takes the place of the tabs.
void MainWindow::currentDocumentChanged() {
    DocumentWindow* current = currentDocument();
    setWindowTitle(current ? tr("%1 \u2013 %2").arg(current->title(), kApplicationTitle)
                           : kApplicationTitle);
    m_stack->setCurrentWidget(m_tabs->count() > 0 ? static_cast<QWidget*>(m_tabs) : m_emptyHint);
    m_findBar->setDocument(current);
    m_sidebar->setDocument(current);
    if (current) {
        showSidebarOf(*current);
    }
    updatePageBox();
    updateCommands();
}

void MainWindow::showSidebarOf(const DocumentWindow& document) {
    // A document without a panel of its own leaves the sidebar as it is, and so does full screen.
    if (const std::optional<SidebarPanel> panel = document.sidebarPanel();
        panel && !isFullScreen()) {
        // Showing a panel can come back through sidebarChanged, which the flag keeps from storing
        // it as a choice made by the user.
        m_settingSidebar = true;
        m_sidebar->showPanel(*panel);
        m_settingSidebar = false;
    }
}

void MainWindow::sidebarChanged() {
    // The sidebar is connected before the menus are built, so the action is tested before it is
    // used.
    if (m_showSidebar) {
        m_showSidebar->setChecked(m_sidebar->panel() != SidebarPanel::None);
    }
    DocumentWindow* current = currentDocument();
    // Hidden along with the window as it closes is no choice either.
    if (!m_settingSidebar && current && isVisible() && !m_shutDown) {
        current->setSidebarPanel(m_sidebar->panel());
    }
}

void MainWindow::followDocumentFile(DocumentWindow* document) {
    connect(document, &DocumentWindow::reloaded, this, [this, document] {
        statusBar()->showMessage(tr("%1 changed on disk and was read anew").arg(document->title()),
                                 kStatusMilliseconds);
        // The file read anew may have another number of pages.
        updatePageBox();
    });
    connect(document, &DocumentWindow::unreadableAfterChange, this, [this, document] {
        statusBar()->showMessage(tr("%1 changed on disk and cannot be read: the pages shown are "
                                    "those read before")
                                     .arg(document->title()),
                                 kStatusMilliseconds);
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_presentation) {
        m_presentation->close();
    }
    // The window comes back as it was before full screen, with its bars.
    if (isFullScreen()) {
        setFullScreen(false);
    }
    m_settings.setValue(kGeometryKey, saveGeometry());
    // Written out now, before the documents and modules are taken down, rather than when the
    // settings object goes.
    m_settings.sync();
    shutDown();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Any link is accepted as it is dragged in, but only local files are opened. A drop of web
    // addresses alone gives an empty list and opens nothing.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    openFiles(paths);
    event->acceptProposedAction();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape arrives here only when the focused widget left it. With the focus in the find bar,
    // the first press closes the bar and the next one leaves full screen.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        setFullScreen(false);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace falbrix::app
