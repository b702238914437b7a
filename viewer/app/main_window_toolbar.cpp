// The main window's toolbar: the usual commands, the page box and the zoom box.
#include "viewer/app/main_window.h"
#include "viewer/app/zoom_box.h"
#include "viewer/view/page_view.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

namespace falbrix::app {

namespace {

constexpr int kStatusMilliseconds = 10000;

// The desktop's icon of that name where its theme has one, else the viewer's own.
QIcon icon(const char* name) {
    // The fallback is built from the same name: zoom-in leads to :/icons/zoom-in.svg, so an icon
    // added to the toolbar needs a resource of that name.
    return QIcon::fromTheme(QLatin1String(name),
                            QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))));
}

} // namespace

// Needs buildMenus to have run, as the actions placed here are created there.
void MainWindow::buildToolBar() {
    QToolBar* bar = addToolBar(tr("Toolbar"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The icons are set on the shared actions, so they belong to the menu entries too. The table's
    // order has no meaning; the addAction calls below set the order on the bar.
    const std::pair<QAction*, const char*> iconed[] = {
        {m_showSidebar, "sidebar-show"}, {m_open, "document-open"},    {m_back, "go-previous"},
        {m_forward, "go-next"},          {m_zoomOut, "zoom-out"},      {m_zoomIn, "zoom-in"},
        {m_fitWidth, "zoom-fit-width"},  {m_fitPage, "zoom-fit-best"}, {m_facing, "view-dual"},
        {m_find, "edit-find"},
    };
    for (const auto& [action, name] : iconed) {
        action->setIcon(icon(name));
    }
    bar->addAction(m_showSidebar);
    bar->addAction(m_open);
    bar->addSeparator();
    bar->addAction(m_back);
    bar->addAction(m_forward);
    bar->addSeparator();

    m_pageBox = new QLineEdit(bar);
    m_pageBox->setObjectName(QStringLiteral("PageBox"));
    m_pageBox->setMaximumWidth(70);
    m_pageBox->setAlignment(Qt::AlignRight);
    // Enter is reported only for text the validator accepts, so an empty box or 0 does not reach
    // goToTypedPage. The upper limit is not the document's length, which goToTypedPage checks
    // itself.
    m_pageBox->setValidator(new QIntValidator(1, 999999, m_pageBox));
    m_pageBox->setToolTip(tr("The page shown: type a number and Enter to go there"));
    m_pageCountLabel = new QLabel(bar);
    bar->addWidget(new QLabel(tr("Page "), bar));
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageCountLabel);
    connect(m_pageBox, &QLineEdit::returnPressed, this, [this] { goToTypedPage(); });
    bar->addSeparator();

    bar->addAction(m_zoomOut);
    m_zoomBox = new ZoomBox(bar);
    connect(m_zoomBox, &ZoomBox::zoomChosen, this,
            [this](view::ZoomMode mode, double factor) { applyZoom(mode, factor); });
    // The refused text is replaced by the zoom in force.
    connect(m_zoomBox, &ZoomBox::zoomRefused, this, [this](const QString& typed) {
        statusBar()->showMessage(tr("%1 is no zoom: type a percentage such as 150").arg(typed),
                                 kStatusMilliseconds);
        updatePageBox();
    });
    bar->addWidget(m_zoomBox);
    bar->addAction(m_zoomIn);
    bar->addAction(m_fitWidth);
    bar->addAction(m_fitPage);
    bar->addSeparator();
    bar->addAction(m_facing);
    bar->addAction(m_find);
    // Gives the boxes their first state, disabled and empty while no document is open.
    updatePageBox();
}

void MainWindow::applyZoom(view::ZoomMode mode, double factor) {
    view::PageView* pageView = currentPageView();
    if (!pageView) {
        return;
    }
    // Out of range is only reported here: the factor is still passed on as typed, and
    // updatePageBox then shows the zoom the view ended up with. The fit modes skip the test, since
    // it concerns fixed factors.
    if (mode == view::ZoomMode::Fixed &&
        (factor < view::PageView::kMinimumZoom || factor > view::PageView::kMaximumZoom)) {
        statusBar()->showMessage(tr("The zoom goes from %1 to %2")
                                     .arg(ZoomBox::percentText(view::PageView::kMinimumZoom),
                                          ZoomBox::percentText(view::PageView::kMaximumZoom)),
                                 kStatusMilliseconds);
    }
    // The keys page on again.
    pageView->setFocus();
    pageView->setZoom(mode, factor);
    updatePageBox();
}

// Typed pages count from 1, the view's from 0.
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
    // With 5 pages, typing 12 gives the message and then page index 4, the last; typing 3 gives
    // index 2. The clamp needs a document of at least one page.
    const int page = std::clamp(typed, 1, count) - 1;
    // Typing the number of the page already shown leaves the view where it is on that page.
    if (page != pageView->currentPage()) {
        pageView->jumpTo(view::ViewPosition{page, 0});
    }
    // Also needed without a jump, to replace a number beyond the end with the page really shown.
    updatePageBox();
    pageView->setFocus();
}

// Shows the page and zoom of the view in front, and is called after anything here that may have
// changed them or left refused text in a box.
void MainWindow::updatePageBox() {
    // Before buildToolBar the boxes do not exist. That function creates all three before it first
    // calls this one, so testing the page box covers the others.
    if (!m_pageBox) {
        return;
    }
    view::PageView* pageView = currentPageView();
    m_pageBox->setEnabled(pageView != nullptr);
    m_zoomBox->setEnabled(pageView != nullptr);
    if (!pageView) {
        m_pageBox->clear();
        m_pageCountLabel->clear();
        m_zoomBox->setEditText(QString());
        return;
    }
    m_pageBox->setText(QString::number(pageView->currentPage() + 1));
    m_pageCountLabel->setText(tr(" of %1").arg(pageView->pageCount()));
    m_zoomBox->showZoom(pageView->zoom());
}

} // namespace falbrix::app
