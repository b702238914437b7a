#include "main_window.h"

#include "document_window.h"
#include "host/plugin_folders.h"
#include "qt_codepage.h"
#include "view/page_view.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace falbrix::app {

MainWindow::MainWindow() : m_tabs(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("falbrix-viewer"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("falbrix-viewer")));
    setAcceptDrops(true);
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    setCentralWidget(m_tabs);
    m_host = std::make_unique<host::PluginHost>(*this);
    buildPageBox();
    buildMenus();
    connect(m_tabs, &QTabWidget::tabCloseRequested, this,
            [this](int index) { m_host->closeWindow(documentAt(index)); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { updatePageBox(); });
    resize(900, 1000);
}

MainWindow::~MainWindow() {
    shutDown();
}

void MainWindow::shutDown() {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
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
    for (const QString& path : paths) {
        if (!m_host->openDocument(path)) {
            statusBar()->showMessage(tr("Cannot open %1 as a PDF file").arg(path), 10000);
        }
    }
}

DocumentWindow* MainWindow::documentAt(int index) const {
    return qobject_cast<DocumentWindow*>(m_tabs->widget(index));
}

int MainWindow::documentCount() const {
    return m_tabs->count();
}

DocumentWindow* MainWindow::addDocument(const QString& path) {
    DocumentWindow* window = DocumentWindow::open(path, m_tabs);
    if (!window) {
        return nullptr;
    }
    const int index = m_tabs->addTab(window, window->title());
    m_tabs->setTabToolTip(index, window->path());
    connect(window->pageView(), &view::PageView::currentPageChanged, this,
            [this] { updatePageBox(); });
    connect(window->pageView(), &view::PageView::zoomChanged, this, [this] { updatePageBox(); });
    m_tabs->setCurrentWidget(window);
    window->setFocus();
    return window;
}

void MainWindow::removeDocument(host::ShellDocument* document) {
    auto* window = static_cast<DocumentWindow*>(document);
    const int index = m_tabs->indexOf(window);
    if (index >= 0) {
        m_tabs->removeTab(index);
    }
    window->hide();
    window->deleteLater();
    updatePageBox();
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

QMenu* MainWindow::addNamedMenu(const QString& title, const QString& name) {
    QMenu* added = menuBar()->addMenu(title);
    added->setObjectName(name);
    return added;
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

void MainWindow::buildMenus() {
    QMenu* file = addNamedMenu(tr("&File"), QStringLiteral("File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, [this] {
        openFiles(QFileDialog::getOpenFileNames(this, tr("Open PDF files"), QString(),
                                                tr("PDF files (*.pdf);;All files (*)")));
    });
    file->addAction(tr("&Close"), QKeySequence::Close, this,
                    [this] { m_host->closeWindow(currentDocument()); });
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* viewMenu = addNamedMenu(tr("&View"), QStringLiteral("View"));
    viewMenu->addAction(tr("Zoom &In"), QKeySequence::ZoomIn, this,
                        [this] { withCurrentView([](view::PageView& v) { v.zoomIn(); }); });
    viewMenu->addAction(tr("Zoom &Out"), QKeySequence::ZoomOut, this,
                        [this] { withCurrentView([](view::PageView& v) { v.zoomOut(); }); });
    viewMenu->addAction(tr("&Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] {
        withCurrentView([](view::PageView& v) { v.setZoom(view::ZoomMode::Fixed, 1.0); });
    });
    viewMenu->addAction(tr("Fit &Width"), QKeySequence(Qt::CTRL | Qt::Key_2), this, [this] {
        withCurrentView([](view::PageView& v) { v.setZoom(view::ZoomMode::FitWidth, 1.0); });
    });
    viewMenu->addAction(tr("Fit &Page"), QKeySequence(Qt::CTRL | Qt::Key_1), this, [this] {
        withCurrentView([](view::PageView& v) { v.setZoom(view::ZoomMode::FitPage, 1.0); });
    });

    QMenu* go = addNamedMenu(tr("&Go"), QStringLiteral("Go"));
    go->addAction(tr("&Next Page"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), this, [this] {
        withCurrentView([](view::PageView& v) { v.goToPage(v.currentPage() + 1); });
    });
    go->addAction(tr("&Previous Page"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), this, [this] {
        withCurrentView([](view::PageView& v) { v.goToPage(v.currentPage() - 1); });
    });
    go->addAction(tr("&First Page"), QKeySequence(Qt::CTRL | Qt::Key_Home), this,
                  [this] { withCurrentView([](view::PageView& v) { v.goToPage(0); }); });
    go->addAction(tr("&Last Page"), QKeySequence(Qt::CTRL | Qt::Key_End), this, [this] {
        withCurrentView([](view::PageView& v) { v.goToPage(v.pageCount() - 1); });
    });
    go->addAction(tr("&Go to Page..."), QKeySequence(Qt::CTRL | Qt::Key_G), this, [this] {
        m_pageBox->setFocus();
        m_pageBox->selectAll();
    });

    m_windowMenu = addNamedMenu(tr("&Window"), QStringLiteral("Window"));
    fillWindowMenu();
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { fillWindowMenu(); });

    QMenu* help = addNamedMenu(tr("&Help"), QStringLiteral("Help"));
    m_aboutExtensions = help->addMenu(tr("About &Extensions"));
    m_aboutExtensions->setObjectName(QStringLiteral(FALBRIX_ABOUT_EXTENSIONS_MENU));
    fillAboutExtensions();
    help->addAction(tr("&About falbrix-viewer"), this, [this] {
        QMessageBox::about(this, tr("About falbrix-viewer"),
                           tr("falbrix-viewer: a PDF viewer that hosts navigator plug-ins."));
    });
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
    connect(m_pageBox, &QLineEdit::returnPressed, this, [this] {
        if (view::PageView* pageView = currentPageView()) {
            pageView->goToPage(std::clamp(m_pageBox->text().toInt(), 1, pageView->pageCount()) - 1);
            pageView->setFocus();
        }
    });
    updatePageBox();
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

void MainWindow::fillWindowMenu() {
    m_windowMenu->clear();
    m_windowMenu->addAction(tr("&Next Tab"), QKeySequence::NextChild, this, [this] {
        if (m_tabs->count() > 0) {
            m_tabs->setCurrentIndex((m_tabs->currentIndex() + 1) % m_tabs->count());
        }
    });
    m_windowMenu->addSeparator();
    for (int index = 0; index < m_tabs->count(); ++index) {
        m_windowMenu->addAction(m_tabs->tabText(index), this,
                                [this, index] { m_tabs->setCurrentIndex(index); });
    }
    const std::vector<QWidget*> modeless = m_host->modelessWindows();
    if (!modeless.empty()) {
        m_windowMenu->addSeparator();
    }
    for (QWidget* window : modeless) {
        QPointer<QWidget> guarded(window);
        m_windowMenu->addAction(window->windowTitle(), this, [guarded] {
            if (guarded) {
                guarded->show();
                guarded->raise();
                guarded->activateWindow();
            }
        });
    }
}

void MainWindow::fillAboutExtensions() {
    m_aboutExtensions->clear();
    for (const host::Extension& module : m_host->extensions()) {
        if (!module.loaded) {
            continue;
        }
        const QString name =
            module.name.empty() ? QFileInfo(module.path).fileName() : cp1252ToQString(module.name);
        m_aboutExtensions->addAction(name, this, [this, name, path = module.path] {
            QMessageBox::information(this, tr("About %1").arg(name),
                                     tr("%1\nloaded from %2").arg(name, path));
        });
    }
    m_aboutExtensions->menuAction()->setEnabled(!m_aboutExtensions->isEmpty());
}

void MainWindow::closeEvent(QCloseEvent* event) {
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

} // namespace falbrix::app
