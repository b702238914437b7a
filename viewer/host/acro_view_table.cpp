// The "AcroView" table: documents, menus, notifications, page views and view states.
#include "app/document_window.h"
#include "plugin_host.h"
#include "qt_codepage.h"
#include "table_builder.h"
#include "tables.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>

namespace falbrix::host {

namespace {

PluginHost& host() {
    return PluginHost::instance();
}

void failArgument(const char* operation, const char* reason) {
    host().frames().fail(kFalbrixErrorBadArgument, operation, reason);
}

view::PageView* pageViewOf(FalbrixPageView pageView, const char* operation) {
    PluginHost::Document* document = host().documentOfPageView(pageView, operation);
    return document ? document->window->pageView() : nullptr;
}

// Inserts before the action at position, or appends from the end onwards.
void insertAt(QWidget* into, QAction* action, int32_t position, const char* operation) {
    if (position < 0) {
        failArgument(operation, "negative position");
        return;
    }
    if (into->actions().contains(action)) {
        return;
    }
    const QList<QAction*> present = into->actions();
    into->insertAction(position < present.size() ? present[position] : nullptr, action);
}

FalbrixDocument GetActiveDocument() {
    PluginHost::Document* active = host().activeDocument();
    return active ? active->handle : nullptr;
}

FalbrixMenubar GetMenubar() {
    return host().menubarHandle();
}

void RegisterNotification(int32_t number, FalbrixExtensionId extension, FalbrixCallback procedure,
                          void* clientData) {
    host().addNotification(number, extension, procedure, clientData);
}

void UnregisterNotification(int32_t number, FalbrixExtensionId extension, FalbrixCallback procedure,
                            void* clientData) {
    host().removeNotification(number, extension, procedure, clientData);
}

FalbrixDocument OpenDocument(const char* path, FalbrixFileSystem fileSystem, const char*) {
    if (!path) {
        failArgument("OpenDocument", "no path");
        return nullptr;
    }
    QString filePath;
    if (!host().pathIn(fileSystem, path, filePath)) {
        host().frames().fail(kFalbrixErrorBadHandle, "OpenDocument", "no such file system");
        return nullptr;
    }
    return host().openDocument(filePath);
}

FalbrixBool CloseDocument(FalbrixDocument document, FalbrixBool) {
    if (!host().document(document, "CloseDocument")) {
        return 0;
    }
    return host().closeDocument(document) ? 1 : 0;
}

FalbrixPdfDocument GetPdfDocument(FalbrixDocument document) {
    PluginHost::Document* found = host().document(document, "GetPdfDocument");
    return found ? found->pdfHandle : nullptr;
}

FalbrixPageView GetPageView(FalbrixDocument document) {
    PluginHost::Document* found = host().document(document, "GetPageView");
    return found ? found->pageViewHandle : nullptr;
}

FalbrixWindow GetDocumentWindow(FalbrixDocument document) {
    PluginHost::Document* found = host().document(document, "GetDocumentWindow");
    return found ? reinterpret_cast<FalbrixWindow>(static_cast<QWidget*>(found->window)) : nullptr;
}

void AdjustNewDocument(FalbrixDocument document, int32_t) {
    if (PluginHost::Document* found = host().document(document, "AdjustNewDocument")) {
        host().shell().showDocument(found->window);
    }
}

FalbrixMenu FindMenu(FalbrixMenubar menubar, const char* name) {
    if (!host().isMenubar(menubar, "FindMenu")) {
        return nullptr;
    }
    if (!name) {
        failArgument("FindMenu", "no name");
        return nullptr;
    }
    return host().findMenu(cp1252ToQString(name));
}

void AddMenu(FalbrixMenubar menubar, FalbrixMenu menu, int32_t position) {
    QMenu* added = host().isMenubar(menubar, "AddMenu") ? host().menu(menu, "AddMenu") : nullptr;
    if (added) {
        insertAt(host().shell().viewerMenuBar(), added->menuAction(), position, "AddMenu");
    }
}

FalbrixMenu NewMenu(const char* title, const char* name, FalbrixExtensionId extension) {
    if (!host().knowsExtension(extension)) {
        host().frames().fail(kFalbrixErrorBadHandle, "NewMenu", "unknown extension");
        return nullptr;
    }
    if (!title || !name || host().nameTaken(cp1252ToQString(name))) {
        return nullptr;
    }
    return host().newMenu(cp1252ToQString(title), cp1252ToQString(name), extension);
}

void AddMenuItem(FalbrixMenu menu, FalbrixMenuItem item, int32_t position) {
    QMenu* into = host().menu(menu, "AddMenuItem");
    PluginHost::MenuItem* added = into ? host().menuItem(item, "AddMenuItem") : nullptr;
    if (added) {
        insertAt(into, added->action, position, "AddMenuItem");
    }
}

FalbrixMenuItem NewMenuItem(const char* title, const char* name, FalbrixMenu submenu, FalbrixBool,
                            char shortcut, int32_t, const void*, FalbrixExtensionId extension) {
    if (!host().knowsExtension(extension)) {
        host().frames().fail(kFalbrixErrorBadHandle, "NewMenuItem", "unknown extension");
        return nullptr;
    }
    QMenu* opens = submenu ? host().menu(submenu, "NewMenuItem") : nullptr;
    if (!title || !name || (submenu && !opens) || host().nameTaken(cp1252ToQString(name))) {
        return nullptr;
    }
    return host().newMenuItem(cp1252ToQString(title), cp1252ToQString(name), opens, shortcut,
                              extension);
}

void SetMenuItemExecuteProc(FalbrixMenuItem item, FalbrixCallback procedure, void* clientData) {
    if (PluginHost::MenuItem* found = host().menuItem(item, "SetMenuItemExecuteProc")) {
        found->execute = reinterpret_cast<FalbrixExecuteProc>(procedure);
        found->clientData = clientData;
        found->action->setEnabled(procedure || found->action->menu());
    }
}

FalbrixDocument GetPageViewDocument(FalbrixPageView pageView) {
    PluginHost::Document* found = host().documentOfPageView(pageView, "GetPageViewDocument");
    return found ? found->handle : nullptr;
}

int32_t GetPageNumber(FalbrixPageView pageView) {
    view::PageView* found = pageViewOf(pageView, "GetPageNumber");
    return found ? found->currentPage() : -1;
}

double component(FalbrixFixed value) {
    return std::clamp(value / 65536.0, 0.0, 1.0);
}

void SetPageViewColor(FalbrixPageView pageView, const FalbrixColor* color) {
    view::PageView* found = pageViewOf(pageView, "SetPageViewColor");
    if (!found) {
        return;
    }
    if (!color) {
        failArgument("SetPageViewColor", "no colour");
        return;
    }
    const FalbrixFixed* v = color->value;
    switch (color->space) {
    case kFalbrixColorSpaceGray:
        found->setHighlightColor(
            QColor::fromRgbF(component(v[0]), component(v[0]), component(v[0])));
        return;
    case kFalbrixColorSpaceRgb:
        found->setHighlightColor(
            QColor::fromRgbF(component(v[0]), component(v[1]), component(v[2])));
        return;
    case kFalbrixColorSpaceCmyk:
        found->setHighlightColor(
            QColor::fromCmykF(component(v[0]), component(v[1]), component(v[2]), component(v[3])));
        return;
    default:
        failArgument("SetPageViewColor", "unknown colour space");
    }
}

void GoToPage(FalbrixPageView pageView, int32_t page) {
    view::PageView* found = pageViewOf(pageView, "GoToPage");
    if (!found) {
        return;
    }
    if (page < 0 || page >= found->pageCount()) {
        failArgument("GoToPage", "page out of range");
        return;
    }
    found->goToPage(page);
}

void RefreshPageView(FalbrixPageView pageView) {
    if (view::PageView* found = pageViewOf(pageView, "RefreshPageView")) {
        found->refresh();
    }
}

void RegisterPageDrawnProc(FalbrixCallback procedure, void* clientData) {
    host().addPageDrawnProc(procedure, clientData);
}

void UnregisterPageDrawnProc(FalbrixCallback procedure) {
    host().removePageDrawnProc(procedure);
}

void ShowDocumentWindow(FalbrixWindow window) {
    if (PluginHost::Document* found = host().documentOfWindow(window, "ShowDocumentWindow")) {
        host().shell().showDocument(found->window);
    }
}

void HighlightSelection(FalbrixPageView pageView, FalbrixTextSelection selection) {
    PluginHost::Document* document = host().documentOfPageView(pageView, "HighlightSelection");
    PluginHost::TextSelection* found =
        document ? host().selection(selection, "HighlightSelection") : nullptr;
    if (!found) {
        return;
    }
    PluginHost::Page* page = host().page(found->page, "HighlightSelection");
    if (page->document != document) {
        failArgument("HighlightSelection", "selection of another document");
        return;
    }
    document->window->pageView()->addHighlight(page->page, found->boxes);
}

void GetViewState(FalbrixDocument document, FalbrixViewState* state) {
    PluginHost::Document* found = host().document(document, "GetViewState");
    if (!found) {
        return;
    }
    if (!state) {
        failArgument("GetViewState", "no view record");
        return;
    }
    const view::PageView* pageView = found->window->pageView();
    state->size = sizeof(FalbrixViewState);
    state->zoomMode = pageView->zoomMode() == view::ZoomMode::FitPage    ? kFalbrixZoomFitPage
                      : pageView->zoomMode() == view::ZoomMode::FitWidth ? kFalbrixZoomFitWidth
                                                                         : kFalbrixZoomFixed;
    state->zoom = static_cast<FalbrixFixed>(std::lround(pageView->zoom() * 65536.0));
    state->reserved = 0;
}

void SetViewState(FalbrixDocument document, const FalbrixViewState* state) {
    PluginHost::Document* found = host().document(document, "SetViewState");
    if (!found) {
        return;
    }
    if (!state || state->size != sizeof(FalbrixViewState) || state->zoomMode < kFalbrixZoomFixed ||
        state->zoomMode > kFalbrixZoomFitWidth ||
        (state->zoomMode == kFalbrixZoomFixed && state->zoom <= 0)) {
        failArgument("SetViewState", "not a view record");
        return;
    }
    const view::ZoomMode mode = state->zoomMode == kFalbrixZoomFitPage    ? view::ZoomMode::FitPage
                                : state->zoomMode == kFalbrixZoomFitWidth ? view::ZoomMode::FitWidth
                                                                          : view::ZoomMode::Fixed;
    found->window->pageView()->setZoom(mode, state->zoom / 65536.0);
}

} // namespace

FalbrixTable acroViewTable() {
    static const TableSlots<kFalbrixAcroViewSlotCount> offeredSlots = [] {
        TableSlots<kFalbrixAcroViewSlotCount> filled{};
        FALBRIX_OFFER(filled, GetActiveDocument);
        FALBRIX_OFFER(filled, GetMenubar);
        FALBRIX_OFFER(filled, RegisterNotification);
        FALBRIX_OFFER(filled, UnregisterNotification);
        FALBRIX_OFFER(filled, OpenDocument);
        FALBRIX_OFFER(filled, CloseDocument);
        FALBRIX_OFFER(filled, GetPdfDocument);
        FALBRIX_OFFER(filled, GetPageView);
        FALBRIX_OFFER(filled, GetDocumentWindow);
        FALBRIX_OFFER(filled, AdjustNewDocument);
        FALBRIX_OFFER(filled, FindMenu);
        FALBRIX_OFFER(filled, AddMenu);
        FALBRIX_OFFER(filled, NewMenu);
        FALBRIX_OFFER(filled, AddMenuItem);
        FALBRIX_OFFER(filled, NewMenuItem);
        FALBRIX_OFFER(filled, SetMenuItemExecuteProc);
        FALBRIX_OFFER(filled, GetPageViewDocument);
        FALBRIX_OFFER(filled, GetPageNumber);
        FALBRIX_OFFER(filled, SetPageViewColor);
        FALBRIX_OFFER(filled, GoToPage);
        FALBRIX_OFFER(filled, RefreshPageView);
        FALBRIX_OFFER(filled, RegisterPageDrawnProc);
        FALBRIX_OFFER(filled, UnregisterPageDrawnProc);
        FALBRIX_OFFER(filled, ShowDocumentWindow);
        FALBRIX_OFFER(filled, HighlightSelection);
        FALBRIX_OFFER(filled, GetViewState);
        FALBRIX_OFFER(filled, SetViewState);
        return filled;
    }();
    return offeredSlots.data();
}

} // namespace falbrix::host
