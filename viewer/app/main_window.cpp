#include "viewer/app/main_window.h"

#include "viewer/app/document_window.h"
#include "viewer/app/find_bar.h"
#include "viewer/app/outline_sidebar.h"
#include "viewer/app/settings_file.h"
#include "viewer/host/plugin_folders.h"
#include "viewer/view/page_view.h"
#include "viewer/view/presentation_view.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace falbrix::app {

namespace {
constexpr int kStatusMilliseconds = 10000;
const QString kApplicationTitle = QStringLiteral("falbrix-viewer");
} // namespace

QString MainWindow::userSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/viewer.ini");
}

MainWindow::MainWindow(const QString& settingsFile)
    : m_settingsProblem(settingsFile.isEmpty() ? QString() : settingsFileProblem(settingsFile)),
      m_settings(settingsFile.isEmpty() || !m_settingsProblem.isEmpty()
                     ? m_scratch.filePath(QStringLiteral("viewer.ini"))
                     : settingsFile,
                 QSettings::IniFormat),
      m_positions(m_settings), m_recent(m_settings), m_stack(new QStackedWidget(this)),
      m_emptyHint(new QLabel(m_stack)), m_tabs(new QTabWidget(m_stack)),
      m_findBar(new FindBar(this)), m_outline(new OutlineSidebar(this)) {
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
    addDockWidget(Qt::LeftDockWidgetArea, m_outline);
    m_outline->hide();
    connect(m_outline, &OutlineSidebar::destinationChosen, this,
            [this](const pdf::PdfDestination& destination) {
                if (view::PageView* pageView = currentPageView()) {
                    pageView->jumpTo(destination);
                }
            });
    m_host = std::make_unique<host::PluginHost>(*this);
    buildPageBox();
    buildMenus();
    connect(m_tabs, &QTabWidget::tabCloseRequested, this,
            [this](int index) { m_host->closeWindow(documentAt(index)); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { currentDocumentChanged(); });
    resize(900, 1000);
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

void MainWindow::shutDown() {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    // A presentation closed but not yet deleted would go on rendering past the window's end.
    delete m_presentation;
    m_host->closeAllDocuments();
    m_host->unloadModules();
}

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

void MainWindow::openFiles(const QStringList& paths) {
    QStringList failures;
    for (const QString& path : paths) {
        if (!m_host->openDocument(path)) {
            failures.append(tr("%1: %2").arg(path, pdf::describe(m_lastOpenError)));
            continue;
        }
        DocumentWindow* opened = currentDocument();
        if (const std::optional<view::ViewState> left = m_positions.find(opened->path())) {
            opened->pageView()->setViewState(*left);
        }
        m_recent.add(opened->path());
    }
    reportOpenFailures(failures);
}

void MainWindow::reportOpenFailures(const QStringList& failures) {
    if (failures.isEmpty()) {
        return;
    }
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
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

DocumentWindow* MainWindow::documentAt(int index) const {
    return qobject_cast<DocumentWindow*>(m_tabs->widget(index));
}

int MainWindow::documentCount() const {
    return m_tabs->count();
}

DocumentWindow* MainWindow::addDocument(const QString& path) {
    DocumentWindow* window = DocumentWindow::open(path, m_tabs, &m_lastOpenError);
    if (!window) {
        return nullptr;
    }
    const int index = m_tabs->addTab(window, window->title());
    m_tabs->setTabToolTip(index, window->path());
    view::PageView* pageView = window->pageView();
    connect(pageView, &view::PageView::currentPageChanged, this, [this] { updatePageBox(); });
    connect(pageView, &view::PageView::zoomChanged, this, [this] { updatePageBox(); });
    connect(pageView, &view::PageView::selectionChanged, this, [this] { updateCommands(); });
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

void MainWindow::removeDocument(host::ShellDocument* document) {
    auto* window = static_cast<DocumentWindow*>(document);
    m_positions.remember(window->path(), window->pageView()->viewState());
    const int index = m_tabs->indexOf(window);
    if (index >= 0) {
        m_tabs->removeTab(index);
    }
    window->hide();
    window->deleteLater();
    currentDocumentChanged();
}

DocumentWindow* MainWindow::currentDocument() const {
    return qobject_cast<DocumentWindow*>(m_tabs->currentWidget());
}

void MainWindow::showDocument(host::ShellDocument* document) {
    m_tabs->setCurrentWidget(static_cast<DocumentWindow*>(document));
    raise();
    activateWindow();
}

QMenuBar* MainWindow::viewerMenuBar() const {
    return menuBar();
}

void MainWindow::modelessWindowsChanged() {
    fillWindowMenu();
}

view::PageView* MainWindow::currentPageView() const {
    DocumentWindow* current = currentDocument();
    return current ? current->pageView() : nullptr;
}

void MainWindow::withCurrentView(void (*step)(view::PageView&)) {
    if (view::PageView* pageView = currentPageView()) {
        step(*pageView);
    }
}

void MainWindow::currentDocumentChanged() {
    DocumentWindow* current = currentDocument();
    setWindowTitle(current ? tr("%1 \u2013 %2").arg(current->title(), kApplicationTitle)
                           : kApplicationTitle);
    m_stack->setCurrentWidget(m_tabs->count() > 0 ? static_cast<QWidget*>(m_tabs) : m_emptyHint);
    m_findBar->setDocument(current);
    m_outline->setDocument(current);
    updatePageBox();
    updateCommands();
}

void MainWindow::buildPageBox() {
    QToolBar* bar = addToolBar(tr("Page"));
    bar->setObjectName(QStringLiteral("PageBar"));
    bar->setMovable(false);
    m_pageBox = new QLineEdit(bar);
    m_pageBox->setObjectName(QStringLiteral("PageBox"));
    m_pageBox->setMaximumWidth(70);
    m_pageBox->setValidator(new QIntValidator(1, 999999, m_pageBox));
    m_pageCountLabel = new QLabel(bar);
    bar->addWidget(new QLabel(tr("Page "), bar));
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageCountLabel);
    connect(m_pageBox, &QLineEdit::returnPressed, this, [this] { goToTypedPage(); });
    updatePageBox();
}

void MainWindow::goToTypedPage() {
    view::PageView* pageView = currentPageView();
    if (!pageView) {
        return;
    }
    const int typed = m_pageBox->text().toInt();
    const int count = pageView->pageCount();
    if (typed > count) {
        statusBar()->showMessage(
            count == 1 ? tr("Page %1 is beyond the end: this document has one page.").arg(typed)
                       : tr("Page %1 is beyond the end: this document has %2 pages.")
                             .arg(typed)
                             .arg(count),
            kStatusMilliseconds);
    }
    const int page = std::clamp(typed, 1, count) - 1;
    if (page != pageView->currentPage()) {
        pageView->jumpTo(view::ViewPosition{page, 0});
    }
    updatePageBox();
    pageView->setFocus();
}

void MainWindow::updatePageBox() {
    view::PageView* pageView = currentPageView();
    m_pageBox->setEnabled(pageView != nullptr);
    if (!pageView) {
        m_pageBox->clear();
        m_pageCountLabel->clear();
        return;
    }
    m_pageBox->setText(QString::number(pageView->currentPage() + 1));
    m_pageCountLabel->setText(
        tr(" of %1   %2 %").arg(pageView->pageCount()).arg(qRound(pageView->zoom() * 100)));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_presentation) {
        m_presentation->close();
    }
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
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    openFiles(paths);
    event->acceptProposedAction();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        setFullScreen(false);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace falbrix::app
