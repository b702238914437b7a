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

MainWindow::MainWindow() : tabs_(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("falbrix-viewer"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("falbrix-viewer")));
    setAcceptDrops(true);
    tabs_->setDocumentMode(true);
    tabs_->setTabsClosable(true);
    tabs_->setMovable(true);
    setCentralWidget(tabs_);
    host_ = std::make_unique<host::PluginHost>(*this);
    buildPageBox();
    buildMenus();
    connect(tabs_, &QTabWidget::tabCloseRequested, this,
            [this](int index) { host_->closeWindow(documentAt(index)); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { updatePageBox(); });
    resize(900, 1000);
}

MainWindow::~MainWindow() {
    shutDown();
}

void MainWindow::shutDown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    host_->closeAllDocuments();
    host_->unloadModules();
}

void MainWindow::loadPlugins(const QStringList& folders, bool start) {
    for (const QString& module : host::findModules(folders)) {
        host_->loadModule(module);
    }
    if (start) {
        host_->startModules();
    }
    fillAboutExtensions();
}

void MainWindow::showAndNotify() {
    show();
    host_->notifyViewerStarted();
}

void MainWindow::openFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!host_->openDocument(path)) {
            statusBar()->showMessage(tr("Cannot open %1 as a PDF file").arg(path), 10000);
        }
    }
}

DocumentWindow* MainWindow::documentAt(int index) const {
    return qobject_cast<DocumentWindow*>(tabs_->widget(index));
}

int MainWindow::documentCount() const {
    return tabs_->count();
}

DocumentWindow* MainWindow::addDocument(const QString& path) {
    DocumentWindow* window = DocumentWindow::open(path, tabs_);
    if (!window) {
        return nullptr;
    }
    const int index = tabs_->addTab(window, window->title());
    tabs_->setTabToolTip(index, window->path());
    connect(window->pageView(), &view::PageView::currentPageChanged, this,
            [this] { updatePageBox(); });
    connect(window->pageView(), &view::PageView::zoomChanged, this, [this] { updatePageBox(); });
    tabs_->setCurrentWidget(window);
    window->setFocus();
    return window;
}

void MainWindow::removeDocument(DocumentWindow* window) {
    const int index = tabs_->indexOf(window);
    if (index >= 0) {
        tabs_->removeTab(index);
    }
    window->hide();
    window->deleteLater();
    updatePageBox();
}

DocumentWindow* MainWindow::currentDocument() const {
    return qobject_cast<DocumentWindow*>(tabs_->currentWidget());
}

void MainWindow::showDocument(DocumentWindow* window) {
    tabs_->setCurrentWidget(window);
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
                    [this] { host_->closeWindow(currentDocument()); });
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
        pageBox_->setFocus();
        pageBox_->selectAll();
    });

    windowMenu_ = addNamedMenu(tr("&Window"), QStringLiteral("Window"));
    fillWindowMenu();
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { fillWindowMenu(); });

    QMenu* help = addNamedMenu(tr("&Help"), QStringLiteral("Help"));
    aboutExtensions_ = help->addMenu(tr("About &Extensions"));
    aboutExtensions_->setObjectName(QStringLiteral(FALBRIX_ABOUT_EXTENSIONS_MENU));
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
    pageBox_ = new QLineEdit(bar);
    pageBox_->setObjectName(QStringLiteral("PageBox"));
    pageBox_->setMaximumWidth(70);
    pageBox_->setValidator(new QIntValidator(1, 999999, pageBox_));
    pageCountLabel_ = new QLabel(bar);
    bar->addWidget(new QLabel(tr("Page "), bar));
    bar->addWidget(pageBox_);
    bar->addWidget(pageCountLabel_);
    connect(pageBox_, &QLineEdit::returnPressed, this, [this] {
        if (view::PageView* pageView = currentPageView()) {
            pageView->goToPage(std::clamp(pageBox_->text().toInt(), 1, pageView->pageCount()) - 1);
            pageView->setFocus();
        }
    });
    updatePageBox();
}

void MainWindow::updatePageBox() {
    view::PageView* pageView = currentPageView();
    pageBox_->setEnabled(pageView != nullptr);
    if (!pageView) {
        pageBox_->clear();
        pageCountLabel_->clear();
        return;
    }
    pageBox_->setText(QString::number(pageView->currentPage() + 1));
    pageCountLabel_->setText(
        tr(" of %1   %2 %").arg(pageView->pageCount()).arg(qRound(pageView->zoom() * 100)));
}

void MainWindow::fillWindowMenu() {
    windowMenu_->clear();
    windowMenu_->addAction(tr("&Next Tab"), QKeySequence::NextChild, this, [this] {
        if (tabs_->count() > 0) {
            tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % tabs_->count());
        }
    });
    windowMenu_->addSeparator();
    for (int index = 0; index < tabs_->count(); ++index) {
        windowMenu_->addAction(tabs_->tabText(index), this,
                               [this, index] { tabs_->setCurrentIndex(index); });
    }
    const std::vector<QWidget*> modeless = host_->modelessWindows();
    if (!modeless.empty()) {
        windowMenu_->addSeparator();
    }
    for (QWidget* window : modeless) {
        QPointer<QWidget> guarded(window);
        windowMenu_->addAction(window->windowTitle(), this, [guarded] {
            if (guarded) {
                guarded->show();
                guarded->raise();
                guarded->activateWindow();
            }
        });
    }
}

void MainWindow::fillAboutExtensions() {
    aboutExtensions_->clear();
    for (const host::Extension& module : host_->extensions()) {
        if (!module.loaded) {
            continue;
        }
        const QString name =
            module.name.empty() ? QFileInfo(module.path).fileName() : cp1252ToQString(module.name);
        aboutExtensions_->addAction(name, this, [this, name, path = module.path] {
            QMessageBox::information(this, tr("About %1").arg(name),
                                     tr("%1\nloaded from %2").arg(name, path));
        });
    }
    aboutExtensions_->menuAction()->setEnabled(!aboutExtensions_->isEmpty());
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
