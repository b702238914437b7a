// The main window's menus and what their commands do.
#include "common/text_qt/qt_codepage.h"
#include "viewer/app/document_window.h"
#include "viewer/app/find_bar.h"
#include "viewer/app/main_window.h"
#include "viewer/app/menu_text.h"
#include "viewer/app/sidebar.h"
#include "viewer/view/page_view.h"
#include "viewer/view/presentation_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

namespace falbrix::app {

namespace {

// Every key the desktop binds to the command, not only the first.
QAction* withStandardKeys(QAction* action, QKeySequence::StandardKey key) {
    // The platform may bind no key at all to a command, in which case the action is left without a
    // shortcut; buildFileMenu checks for that on Quit. Returning the action lets a call wrap
    // addAction directly.
    action->setShortcuts(key);
    return action;
}

// Addresses the desktop opens in a browser or mail program; anything else (a local file, a
// script) is not handed on from a document.
bool isWebAddress(const QUrl& url) {
    // The list admits rather than excludes, so a scheme not named here is refused. So is text
    // without any scheme, such as a bare file name.
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("mailto")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

} // namespace

// The title is translated and carries the & of its mnemonic, so the object name is the stable
// handle by which a menu can be looked up. The menu bar owns the menu.
QMenu* MainWindow::addNamedMenu(const QString& title, const QString& name) {
    QMenu* added = menuBar()->addMenu(title);
    added->setObjectName(name);
    return added;
}

// The order of the builders is also the order of the right-click menu: each of the first four
// appends its share to m_pageMenuActions, giving Print, then the edit commands, then zoom and
// rotation, then Back and Forward. The plug-in host must exist already, since the Window and
// extension menus read it. Run this once, before buildToolBar and updateCommands, which use the
// actions created here.
void MainWindow::buildMenus() {
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    buildGoMenu();

    m_windowMenu = addNamedMenu(tr("&Window"), QStringLiteral("Window"));
    // Filled now as well as before each showing, so that the key for Next Tab exists before the
    // menu is first opened.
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

    // The commands stay at hand in full screen, where the menu bar is hidden.
    for (QAction* menu : menuBar()->actions()) {
        // An action's shortcut works only through a visible widget that holds it, so the window
        // itself takes the actions too. This comes last to find what the builders have added. Only
        // the entries directly in each menu are taken, not those inside submenus.
        addActions(menu->menu()->actions());
    }
}

void MainWindow::buildFileMenu() {
    QMenu* file = addNamedMenu(tr("&File"), QStringLiteral("File"));
    m_open = withStandardKeys(file->addAction(tr("&Open..."), this, [this] { showOpenDialog(); }),
                              QKeySequence::Open);
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    m_recentMenu->setObjectName(QStringLiteral("RecentFiles"));
    // The list changes as documents are opened, so it is read again each time the submenu is about
    // to appear.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { fillRecentFiles(); });
    fillRecentFiles();
    file->addSeparator();
    // Print heads the right-click menu, with the nullptr after it as the divider.
    m_pageMenuActions.push_back(withStandardKeys(
        file->addAction(tr("&Print..."), this, [this] { print(); }), QKeySequence::Print));
    m_pageMenuActions.push_back(nullptr);
    file->addSeparator();
    // The document is closed through the plug-in host rather than by taking its tab away here.
    withStandardKeys(
        file->addAction(tr("&Close"), this, [this] { m_host->closeWindow(currentDocument()); }),
        QKeySequence::Close);
    file->addSeparator();
    // Quit closes the window like its close button does, so closeEvent runs on both ways out.
    QAction* quit =
        withStandardKeys(file->addAction(tr("&Quit"), this, &QWidget::close), QKeySequence::Quit);
    // Ctrl+Q as on every Linux desktop, also where the platform's key scheme names none.
    if (quit->shortcuts().isEmpty()) {
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    }
    // Also from the plug-ins' windows and the presentation, wherever the keyboard is.
    quit->setShortcutContext(Qt::ApplicationShortcut);
}

void MainWindow::buildEditMenu() {
    QMenu* edit = addNamedMenu(tr("&Edit"), QStringLiteral("Edit"));
    // The selection is checked again when the command runs, so that without one the clipboard
    // keeps what it holds instead of being emptied.
    m_copy = withStandardKeys(edit->addAction(tr("&Copy"), this,
                                              [this] {
                                                  if (view::PageView* pageView = currentPageView();
                                                      pageView && pageView->hasSelection()) {
                                                      QGuiApplication::clipboard()->setText(
                                                          pageView->selectedText());
                                                  }
                                              }),
                              QKeySequence::Copy);
    // withCurrentView takes a plain function pointer, so the inner lambda must not capture
    // anything; whatever a step needs it has to get from the view it is handed.
    QAction* selectAll = withStandardKeys(
        edit->addAction(
            tr("Select &All on the Page"), this,
            [this] { withCurrentView([](view::PageView& v) { v.selectAllOnPage(); }); }),
        QKeySequence::SelectAll);
    edit->addSeparator();
    m_find = withStandardKeys(edit->addAction(tr("&Find..."), this, [this] { m_findBar->open(); }),
                              QKeySequence::Find);
    m_pageMenuActions.insert(m_pageMenuActions.end(), {m_copy, selectAll, m_find, nullptr});
    edit->addAction(tr("Find &Next"), QKeySequence(Qt::Key_F3), this,
                    [this] { m_findBar->findNext(); });
    edit->addAction(tr("Find &Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3), this,
                    [this] { m_findBar->findPrevious(); });
}

// Position in this menu matters: the commands added before the loop further down also appear in
// the right-click menu, those added after it only here.
void MainWindow::buildViewMenu() {
    QMenu* viewMenu = addNamedMenu(tr("&View"), QStringLiteral("View"));
    m_zoomIn = withStandardKeys(
        viewMenu->addAction(tr("Zoom &In"), this,
                            [this] { withCurrentView([](view::PageView& v) { v.zoomIn(); }); }),
        QKeySequence::ZoomIn);
    m_zoomOut = withStandardKeys(
        viewMenu->addAction(tr("Zoom &Out"), this,
                            [this] { withCurrentView([](view::PageView& v) { v.zoomOut(); }); }),
        QKeySequence::ZoomOut);
    // A fixed zoom is a factor, not a percentage: 1.0 is 100%.
    viewMenu->addAction(tr("&Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] {
        withCurrentView([](view::PageView& v) { v.setZoom(view::ZoomMode::Fixed, 1.0); });
    });
    m_fitWidth =
        viewMenu->addAction(tr("Fit &Width"), QKeySequence(Qt::CTRL | Qt::Key_2), this, [this] {
            withCurrentView([](view::PageView& v) { v.setZoom(view::ZoomMode::FitWidth, 1.0); });
        });
    m_fitPage =
        viewMenu->addAction(tr("Fit &Page"), QKeySequence(Qt::CTRL | Qt::Key_1), this, [this] {
            withCurrentView([](view::PageView& v) { v.setZoom(view::ZoomMode::FitPage, 1.0); });
        });
    viewMenu->addSeparator();
    // Three quarter turns to the right equal one to the left, and adding them avoids a negative
    // count: from 0 this passes 3, not -1. The sum can exceed a full turn, as from 2 it passes 5.
    viewMenu->addAction(tr("Rotate &Left"), QKeySequence(Qt::CTRL | Qt::Key_Left), this, [this] {
        withCurrentView([](view::PageView& v) { v.setQuarterTurns(v.quarterTurns() + 3); });
    });
    viewMenu->addAction(tr("Rotate &Right"), QKeySequence(Qt::CTRL | Qt::Key_Right), this, [this] {
        withCurrentView([](view::PageView& v) { v.setQuarterTurns(v.quarterTurns() + 1); });
    });
    // Copies what the menu holds so far, its separator becoming the nullptr that divides groups in
    // m_pageMenuActions.
    for (QAction* action : viewMenu->actions()) {
        m_pageMenuActions.push_back(action->isSeparator() ? nullptr : action);
    }
    m_pageMenuActions.push_back(nullptr);
    viewMenu->addSeparator();
    // The handler receives the tick as the click left it. updateCommands later sets the tick from
    // the view, so it follows the document in front.
    m_facing = viewMenu->addAction(tr("&Two Pages"), this, [this](bool on) {
        if (view::PageView* pageView = currentPageView()) {
            pageView->setFacing(on);
        }
    });
    m_facing->setCheckable(true);
    m_showSidebar = viewMenu->addAction(tr("Side&bar"), QKeySequence(Qt::Key_F9), this,
                                        [this] { m_sidebar->toggle(); });
    m_showSidebar->setCheckable(true);
    // setFullScreen sets the tick itself, so it stays right when full screen is left by another
    // way than this command.
    m_fullScreen = viewMenu->addAction(tr("F&ull Screen"), QKeySequence(Qt::Key_F11), this,
                                       [this](bool on) { setFullScreen(on); });
    m_fullScreen->setCheckable(true);
    viewMenu->addAction(tr("Pr&esentation"), QKeySequence(Qt::Key_F5), this,
                        [this] { startPresentation(); });
}

void MainWindow::buildGoMenu() {
    QMenu* go = addNamedMenu(tr("&Go"), QStringLiteral("Go"));
    go->addAction(tr("&Next Page"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), this,
                  [this] { withCurrentView([](view::PageView& v) { v.turnPage(1); }); });
    go->addAction(tr("&Previous Page"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), this,
                  [this] { withCurrentView([](view::PageView& v) { v.turnPage(-1); }); });
    go->addAction(tr("&First Page"), QKeySequence(Qt::CTRL | Qt::Key_Home), this,
                  [this] { withCurrentView([](view::PageView& v) { v.goToPage(0); }); });
    // Pages count from 0 inside the viewer, so the last of 12 pages is 11.
    go->addAction(tr("&Last Page"), QKeySequence(Qt::CTRL | Qt::Key_End), this, [this] {
        withCurrentView([](view::PageView& v) { v.goToPage(v.pageCount() - 1); });
    });
    // This only puts the keyboard in the toolbar's page box with its number selected, ready to be
    // typed over; Enter there runs goToTypedPage. The box exists only after buildToolBar.
    go->addAction(tr("&Go to Page..."), QKeySequence(Qt::CTRL | Qt::Key_G), this, [this] {
        m_pageBox->setFocus();
        m_pageBox->selectAll();
    });
    go->addSeparator();
    m_back = go->addAction(tr("&Back"), QKeySequence(Qt::ALT | Qt::Key_Left), this,
                           [this] { withCurrentView([](view::PageView& v) { v.goBack(); }); });
    m_forward = go->addAction(tr("For&ward"), QKeySequence(Qt::ALT | Qt::Key_Right), this, [this] {
        withCurrentView([](view::PageView& v) { v.goForward(); });
    });
    // The last group of the right-click menu, so no divider follows it.
    m_pageMenuActions.insert(m_pageMenuActions.end(), {m_back, m_forward});
}

// Brings the shared actions in line with the page view in front. Menus, toolbar and right-click
// menu show the same action objects, so one call updates them together. Without a document the
// commands handled here are disabled.
void MainWindow::updateCommands() {
    view::PageView* pageView = currentPageView();
    m_copy->setEnabled(pageView && pageView->hasSelection());
    m_back->setEnabled(pageView && pageView->canGoBack());
    m_forward->setEnabled(pageView && pageView->canGoForward());
    for (QAction* pageCommand : {m_find, m_zoomIn, m_zoomOut, m_fitWidth, m_fitPage, m_facing}) {
        pageCommand->setEnabled(pageView != nullptr);
    }
    // setChecked does not emit triggered, so showing the view's state here does not call setFacing
    // again.
    m_facing->setChecked(pageView && pageView->facing());
}

void MainWindow::fillRecentFiles() {
    m_recentMenu->clear();
    const QStringList files = m_recent.files();
    for (int index = 0; index < files.size(); ++index) {
        const QString& path = files[index];
        // The number is filled in before the name, so a file name that itself contains %1 or %2 is
        // not taken for a placeholder. The & makes the number the entry's key: the first file is
        // reached with 1. The handler copies the path, as the list it comes from ends with this
        // function.
        QAction* entry = m_recentMenu->addAction(
            tr("&%1 %2").arg(index + 1).arg(literalMenuText(QFileInfo(path).fileName())), this,
            [this, path] { openFiles({path}); });
        // The entry shows only the file name, so the full path tells apart files of the same name
        // in different folders.
        entry->setToolTip(path);
        entry->setStatusTip(path);
    }
    if (!files.isEmpty()) {
        m_recentMenu->addSeparator();
    }
    QAction* clear = m_recentMenu->addAction(tr("&Clear the List"), this, [this] {
        m_recent.clear();
        fillRecentFiles();
    });
    // With no files the submenu still has this entry, but disabled.
    clear->setEnabled(!files.isEmpty());
}

// Rebuilt from nothing each time, because tabs and plug-in windows come and go between showings.
void MainWindow::fillWindowMenu() {
    m_windowMenu->clear();
    withStandardKeys(m_windowMenu->addAction(tr("&Next Tab"), this,
                                             [this] {
                                                 // Without tabs the remainder would divide by zero.
                                                 // After the last tab it wraps to the first: with
                                                 // three tabs, index 2 gives 3 % 3 = 0.
                                                 if (m_tabs->count() > 0) {
                                                     m_tabs->setCurrentIndex(
                                                         (m_tabs->currentIndex() + 1) %
                                                         m_tabs->count());
                                                 }
                                             }),
                     QKeySequence::NextChild);
    m_windowMenu->addSeparator();
    for (int index = 0; index < m_tabs->count(); ++index) {
        // The handler keeps the tab's position, not the tab, so the entry is right only for the
        // order at the time of filling; refilling before each showing renews it.
        m_windowMenu->addAction(m_tabs->tabText(index), this,
                                [this, index] { m_tabs->setCurrentIndex(index); });
    }
    const std::vector<QWidget*> modeless = m_host->modelessWindows();
    if (!modeless.empty()) {
        m_windowMenu->addSeparator();
    }
    for (QWidget* window : modeless) {
        // A plug-in may destroy its window while the entry still exists. The QPointer then turns
        // null and the entry does nothing.
        QPointer<QWidget> guarded(window);
        m_windowMenu->addAction(window->windowTitle(), this, [guarded] {
            if (guarded) {
                // A hidden window must be shown before it can be raised and given the keyboard.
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
        // Modules that were found but did not load are left out.
        if (!module.loaded) {
            continue;
        }
        // The module's name is in code page 1252 bytes and needs converting; a module that gives
        // none is listed by its file name.
        const QString name =
            module.name.empty() ? QFileInfo(module.path).fileName() : cp1252ToQString(module.name);
        // Name and path are captured as copies, since the entry outlives the loop's reference to
        // the module. Passing both to one arg call fills the placeholders in a single pass, so a %
        // in the name cannot disturb the path.
        m_aboutExtensions->addAction(name, this, [this, name, path = module.path] {
            QMessageBox::information(this, tr("About %1").arg(name),
                                     tr("%1\nloaded from %2").arg(name, path));
        });
    }
    // The submenu would open with nothing in it, so its entry is greyed out instead.
    m_aboutExtensions->menuAction()->setEnabled(!m_aboutExtensions->isEmpty());
}

void MainWindow::showOpenDialog() {
    // From the folder of the document shown, else the folder last opened from.
    const DocumentWindow* current = currentDocument();
    const QStringList recent = m_recent.files();
    const QString folder = current             ? QFileInfo(current->path()).absolutePath()
                           : !recent.isEmpty() ? QFileInfo(recent.front()).absolutePath()
                                               : QString();
    auto* dialog =
        new QFileDialog(this, tr("Open PDF files"), folder, tr("PDF files (*.pdf);;All files (*)"));
    dialog->setObjectName(QStringLiteral("OpenDialog"));
    // Allows several files to be chosen at once; openFiles takes them as one list.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::filesSelected, this,
            [this](const QStringList& files) { openFiles(files); });
    // Returns at once, so the result arrives through filesSelected, which a cancelled dialog does
    // not send. The dialog deletes itself on closing.
    dialog->open();
}

void MainWindow::setFullScreen(bool on) {
    // Nothing to switch, but the click may already have flipped the tick. Going on would also harm
    // the sidebars: a second entry would find them hidden and forget which to bring back.
    if (on == isFullScreen()) {
        m_fullScreen->setChecked(on);
        return;
    }
    // Only the pages are left, as far as the screen reaches; F11 or Esc brings the rest back,
    // the sidebars as they were.
    m_settingSidebar = true;
    menuBar()->setVisible(!on);
    statusBar()->setVisible(!on);
    // The search covers the window's children, so toolbars added by others are hidden along with
    // the viewer's own.
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        bar->setVisible(!on);
    }
    if (on) {
        m_sidebarsBeforeFullScreen.clear();
        for (QDockWidget* sidebar : findChildren<QDockWidget*>()) {
            // Only the docks open now are noted. With two docks and one of them open, leaving full
            // screen shows that one and the other stays closed.
            if (sidebar->isVisible()) {
                m_sidebarsBeforeFullScreen.push_back(sidebar);
                sidebar->hide();
            }
        }
    } else {
        for (QDockWidget* sidebar : m_sidebarsBeforeFullScreen) {
            sidebar->show();
        }
        m_sidebarsBeforeFullScreen.clear();
    }
    // The flag has to span the hiding and showing of the docks above, and be lowered again on
    // every path, or the user's later choices would not count as such.
    m_settingSidebar = false;
    m_tabs->tabBar()->setVisible(!on);
    m_fullScreen->setChecked(on);
    if (on) {
        showFullScreen();
    } else {
        showNormal();
    }
}

void MainWindow::startPresentation() {
    DocumentWindow* current = currentDocument();
    // m_presentation turns null by itself when the view is destroyed, so this allows one
    // presentation at a time and a new one after it.
    if (!current || m_presentation) {
        return;
    }
    view::PageView* pageView = current->pageView();
    // The presentation gets the path, not the open document, so it can fail for a file moved or
    // deleted since it was opened. It begins at the page and rotation on screen.
    m_presentation = view::PresentationView::open(current->path(), pageView->currentPage(),
                                                  pageView->quarterTurns());
    if (!m_presentation) {
        statusBar()->showMessage(
            tr("Cannot present: %1 cannot be read any more").arg(current->path()));
        return;
    }
    // The document may be closed before the presentation ends; the page it reached is then
    // dropped.
    QPointer<DocumentWindow> shown(current);
    connect(m_presentation, &view::PresentationView::finished, this, [shown](int page) {
        if (shown) {
            shown->pageView()->goToPage(page);
        }
    });
    current->present(m_presentation);
    m_presentation->showFullScreen();
}

void MainWindow::showPageMenu(QPoint globalPoint, QPoint viewportPoint) {
    view::PageView* pageView = currentPageView();
    if (!pageView) {
        return;
    }
    // A new menu for each click, as the link entries depend on the point. It deletes itself on
    // closing.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PageMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The link is copied into the handlers: popup returns while the menu is still open, and by
    // then this optional is gone.
    if (const std::optional<pdf::PdfLink> link = pageView->linkAt(viewportPoint)) {
        // A plug-in may close the document while the menu is open.
        menu->addAction(tr("&Follow the Link"), this,
                        [shown = QPointer<view::PageView>(pageView), followed = *link] {
                            if (shown) {
                                shown->activateLink(followed);
                            }
                        });
        if (!link->isInternal()) {
            menu->addAction(tr("Copy the Link's &Address"), this,
                            [url = link->url] { QGuiApplication::clipboard()->setText(url); });
        }
        menu->addSeparator();
    }
    for (QAction* action : m_pageMenuActions) {
        if (action) {
            // The menu only lists the shared action and does not own it, so deleting the menu
            // leaves the action alive, and it appears enabled or disabled as updateCommands set
            // it.
            menu->addAction(action);
        } else {
            menu->addSeparator();
        }
    }
    menu->popup(globalPoint);
}

void MainWindow::openExternalLink(const QString& address) {
    const QUrl url(address);
    // A refused address is only named in the status bar for ten seconds; no question is asked.
    if (!isWebAddress(url)) {
        statusBar()->showMessage(
            tr("The link leads to %1, which the viewer does not open.").arg(address), 10000);
        return;
    }
    // Not modal: the answer opens the address or not.
    auto* box =
        new QMessageBox(QMessageBox::Question, tr("Open a link"),
                        tr("Open this address outside the viewer?"), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("LinkConfirmation"));
    // The display form leaves out a password contained in the address; the handler below opens the
    // complete one.
    box->setInformativeText(url.toDisplayString());
    QPushButton* open = box->addButton(tr("&Open"), QMessageBox::AcceptRole);
    open->setObjectName(QStringLiteral("OpenLink"));
    box->addButton(QMessageBox::Cancel);
    // Enter on the fresh question cancels it, so opening takes a deliberate choice.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Only this button opens the address. It is captured by value because the box is answered
    // after this function has returned.
    connect(open, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
    box->open();
}

} // namespace falbrix::app
