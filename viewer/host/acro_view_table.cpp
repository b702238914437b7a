// The "AcroView" table: documents, menus, notifications, page views and view states.
#include "common/text_qt/qt_codepage.h"
#include "viewer/host/plugin_host.h"
#include "viewer/host/table_builder.h"
#include "viewer/host/tables.h"
#include "viewer/view/page_view.h"
#include "viewer/view/shown_pages.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>

namespace falbrix::host {

namespace {

PluginHost& host() {
    return PluginHost::instance();
}

// Reports a bad argument under the name of the table function concerned. The callers do nothing
// more after it and leave by themselves.
void failArgument(const char* operation, const char* reason) {
    host().frames().fail(kFalbrixErrorBadArgument, operation, reason);
}

// Null when the registry finds no document for the handle; the callers then return without
// reporting anything further themselves.
view::ShownPages* pageViewOf(FalbrixPageView pageView, const char* operation) {
    HandleRegistry::Document* document = host().handles().documentOfPageView(pageView, operation);
    return document ? &document->shown->shownPages() : nullptr;
}

// Inserts before the action at position, or appends from the end onwards.
void insertAt(QWidget* into, QAction* action, int32_t position, const char* operation) {
    if (position < 0) {
        failArgument(operation, "negative position");
        return;
    }
    // An action already present keeps its place. QWidget::insertAction would take it out and
    // insert it again at the new position.
    if (into->actions().contains(action)) {
        return;
    }
    const QList<QAction*> present = into->actions();
    // The position counts all actions in the widget, separators included. With three present, 1
    // inserts before the second, while 3 or more passes null, which insertAction takes as
    // appending.
    into->insertAction(position < present.size() ? present[position] : nullptr, action);
}

// Having no active document is an ordinary answer here: null, with no failure reported.
FalbrixDocument GetActiveDocument() {
    HandleRegistry::Document* active = host().activeDocument();
    return active ? active->handle : nullptr;
}

FalbrixMenubar GetMenubar() {
    return host().menus().menubarHandle();
}

void RegisterNotification(int32_t number, FalbrixExtensionId extension, FalbrixCallback procedure,
                          void* clientData) {
    host().registrations().addNotification(number, extension, procedure, clientData);
}

void UnregisterNotification(int32_t number, FalbrixExtensionId extension, FalbrixCallback procedure,
                            void* clientData) {
    host().registrations().removeNotification(number, extension, procedure, clientData);
}

FalbrixDocument OpenDocument(const char* path, FalbrixFileSystem fileSystem, const char*) {
    if (!path) {
        failArgument("OpenDocument", "no path");
        return nullptr;
    }
    QString filePath;
    // pathIn fills filePath from the path and the file system; false is reported as a bad file
    // system handle, not as a bad path.
    if (!host().handles().pathIn(fileSystem, path, filePath)) {
        host().frames().fail(kFalbrixErrorBadHandle, "OpenDocument", "no such file system");
        return nullptr;
    }
    return host().openDocument(filePath);
}

// The second argument is ignored. The result is 0 both for an unknown handle and when the host
// does not close the document.
FalbrixBool CloseDocument(FalbrixDocument document, FalbrixBool) {
    if (!host().handles().document(document, "CloseDocument")) {
        return 0;
    }
    return host().closeDocument(document) ? 1 : 0;
}

FalbrixPdfDocument GetPdfDocument(FalbrixDocument document) {
    HandleRegistry::Document* found = host().handles().document(document, "GetPdfDocument");
    return found ? found->pdfHandle : nullptr;
}

FalbrixPageView GetPageView(FalbrixDocument document) {
    HandleRegistry::Document* found = host().handles().document(document, "GetPageView");
    return found ? found->pageViewHandle : nullptr;
}

FalbrixWindow GetDocumentWindow(FalbrixDocument document) {
    HandleRegistry::Document* found = host().handles().document(document, "GetDocumentWindow");
    // The widget's address itself serves as the window handle, so it means something only while
    // the widget lives. ShowDocumentWindow finds the document again from such a handle.
    return found ? reinterpret_cast<FalbrixWindow>(found->shown->documentWidget()) : nullptr;
}

// The second argument is ignored. The effect is that of ShowDocumentWindow, reached by a document
// handle instead of a window handle.
void AdjustNewDocument(FalbrixDocument document, int32_t) {
    if (HandleRegistry::Document* found =
            host().handles().document(document, "AdjustNewDocument")) {
        host().shell().showDocument(found->shown);
    }
}

FalbrixMenu FindMenu(FalbrixMenubar menubar, const char* name) {
    if (!host().menus().isMenubar(menubar, "FindMenu")) {
        return nullptr;
    }
    if (!name) {
        failArgument("FindMenu", "no name");
        return nullptr;
    }
    // NewMenu converts names from code page 1252 in the same way, so a name with accented letters
    // matches here.
    return host().menus().findMenu(cp1252ToQString(name));
}

void AddMenu(FalbrixMenubar menubar, FalbrixMenu menu, int32_t position) {
    // The menu is looked up only once the menu bar's handle has passed, so with both handles bad
    // the call stops at the first.
    QMenu* added = host().menus().isMenubar(menubar, "AddMenu")
                       ? host().menus().menu(menu, "AddMenu")
                       : nullptr;
    if (added) {
        insertAt(host().shell().viewerMenuBar(), added->menuAction(), position, "AddMenu");
    }
}

FalbrixMenu NewMenu(const char* title, const char* name, FalbrixExtensionId extension) {
    if (!host().knowsExtension(extension)) {
        host().frames().fail(kFalbrixErrorBadHandle, "NewMenu", "unknown extension");
        return nullptr;
    }
    // A missing title or name and a name already taken give null without a call to fail, unlike
    // the unknown extension above. The null tests come first because the name is converted in the
    // last one.
    if (!title || !name || host().menus().nameTaken(cp1252ToQString(name))) {
        return nullptr;
    }
    // Placing the menu is a separate step: AddMenu puts it into the menu bar.
    return host().menus().newMenu(cp1252ToQString(title), cp1252ToQString(name));
}

void AddMenuItem(FalbrixMenu menu, FalbrixMenuItem item, int32_t position) {
    QMenu* into = host().menus().menu(menu, "AddMenuItem");
    // The item is looked up only when the menu was found, so the test of added below covers both
    // handles.
    MenuRegistry::MenuItem* added = into ? host().menus().menuItem(item, "AddMenuItem") : nullptr;
    if (added) {
        insertAt(into, added->action, position, "AddMenuItem");
    }
}

// The three unnamed parameters are accepted to fit the table's signature and have no effect.
FalbrixMenuItem NewMenuItem(const char* title, const char* name, FalbrixMenu submenu, FalbrixBool,
                            char shortcut, int32_t, const void*, FalbrixExtensionId extension) {
    if (!host().knowsExtension(extension)) {
        host().frames().fail(kFalbrixErrorBadHandle, "NewMenuItem", "unknown extension");
        return nullptr;
    }
    QMenu* opens = submenu ? host().menus().menu(submenu, "NewMenuItem") : nullptr;
    // A null submenu is allowed and makes a plain item. One that is given but not found refuses
    // the whole item, so that no item appears that lacks the submenu it was meant to open.
    if (!title || !name || (submenu && !opens) || host().menus().nameTaken(cp1252ToQString(name))) {
        return nullptr;
    }
    return host().menus().newMenuItem(cp1252ToQString(title), cp1252ToQString(name), opens,
                                      shortcut, extension);
}

void SetMenuItemExecuteProc(FalbrixMenuItem item, FalbrixCallback procedure, void* clientData) {
    if (MenuRegistry::MenuItem* found = host().menus().menuItem(item, "SetMenuItemExecuteProc")) {
        // The table takes procedures as the general callback type; the cast gives back the type
        // the procedure must have when it is called, since calling it through another is
        // undefined.
        found->execute = reinterpret_cast<FalbrixExecuteProc>(procedure);
        found->clientData = clientData;
        // A null procedure disables a plain item again. An item with a submenu stays enabled
        // without one, as its submenu could not be opened otherwise.
        found->action->setEnabled(procedure || found->action->menu());
    }
}

FalbrixDocument GetPageViewDocument(FalbrixPageView pageView) {
    HandleRegistry::Document* found =
        host().handles().documentOfPageView(pageView, "GetPageViewDocument");
    return found ? found->handle : nullptr;
}

int32_t GetPageNumber(FalbrixPageView pageView) {
    view::ShownPages* found = pageViewOf(pageView, "GetPageNumber");
    // Failure is -1 because 0 is a valid page number, the first one GoToPage accepts.
    return found ? found->currentPage() : -1;
}

// Fixed-point values count in units of 1/65536: 32768 gives 0.5. The clamp turns 98304, which is
// 1.5, into 1.0 and negative values into 0, as QColor::fromCmykF makes an invalid colour of
// components outside that range.
double component(FalbrixFixed value) {
    return std::clamp(value / 65536.0, 0.0, 1.0);
}

void SetPageViewColor(FalbrixPageView pageView, const FalbrixColor* color) {
    view::ShownPages* found = pageViewOf(pageView, "SetPageViewColor");
    if (!found) {
        return;
    }
    if (!color) {
        failArgument("SetPageViewColor", "no colour");
        return;
    }
    const FalbrixFixed* v = color->value;
    // The space decides how many entries of value are read: one for grey, three for RGB, four for
    // CMYK. An unknown space leaves the present colour as it is.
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
    view::ShownPages* found = pageViewOf(pageView, "GoToPage");
    if (!found) {
        return;
    }
    // Pages count from 0: with 10 pages, 0 to 9 pass and 10 is refused. A refused page leaves the
    // view where it was.
    if (page < 0 || page >= found->pageCount()) {
        failArgument("GoToPage", "page out of range");
        return;
    }
    found->goToPage(page);
    // A page a plug-in goes to shows the first of the marks it puts on it.
    found->revealFirstHighlight();
}

void RefreshPageView(FalbrixPageView pageView) {
    if (view::ShownPages* found = pageViewOf(pageView, "RefreshPageView")) {
        found->refresh();
    }
}

void RegisterPageDrawnProc(FalbrixCallback procedure, void* clientData) {
    // The signature carries no extension, unlike RegisterNotification's, so the extension now
    // calling is recorded as the owner.
    host().registrations().addPageDrawnProc(procedure, clientData, host().callingExtension());
}

void UnregisterPageDrawnProc(FalbrixCallback procedure) {
    // Removal goes by the procedure alone; the client data given at registration is not asked for.
    host().registrations().removePageDrawnProc(procedure);
}

void ShowDocumentWindow(FalbrixWindow window) {
    if (HandleRegistry::Document* found =
            host().handles().documentOfWindow(window, "ShowDocumentWindow")) {
        host().shell().showDocument(found->shown);
    }
}

void HighlightSelection(FalbrixPageView pageView, FalbrixTextSelection selection) {
    HandleRegistry::Document* document =
        host().handles().documentOfPageView(pageView, "HighlightSelection");
    // The selection is looked up only for a known page view; either lookup failing leaves found
    // null, so one test covers both.
    HandleRegistry::TextSelection* found =
        document ? host().handles().selection(selection, "HighlightSelection") : nullptr;
    if (!found) {
        return;
    }
    HandleRegistry::Page* page = host().handles().page(found->page, "HighlightSelection");
    // Without this test the selection's boxes would be marked in a document they were not made
    // for.
    if (page->document != document) {
        failArgument("HighlightSelection", "selection of another document");
        return;
    }
    document->shown->shownPages().addHighlight(page->page, found->boxes);
}

void GetViewState(FalbrixDocument document, FalbrixViewState* state) {
    HandleRegistry::Document* found = host().handles().document(document, "GetViewState");
    if (!found) {
        return;
    }
    if (!state) {
        failArgument("GetViewState", "no view record");
        return;
    }
    const view::PageView* pageView = found->shown->pageView();
    // SetViewState refuses a record of any other size, so filling this in lets a plug-in hand the
    // record straight back.
    state->size = sizeof(FalbrixViewState);
    state->zoomMode = pageView->zoomMode() == view::ZoomMode::FitPage    ? kFalbrixZoomFitPage
                      : pageView->zoomMode() == view::ZoomMode::FitWidth ? kFalbrixZoomFitWidth
                                                                         : kFalbrixZoomFixed;
    // A zoom of 1.5 is stored as 98304. Rounding matters for factors that do not fit exactly: 1.1
    // gives 72089.6 and is stored as 72090, where a plain cast would cut it to 72089. The factor
    // is filled in for the fit modes too.
    state->zoom = static_cast<FalbrixFixed>(std::lround(pageView->zoom() * 65536.0));
    state->reserved = 0;
}

void SetViewState(FalbrixDocument document, const FalbrixViewState* state) {
    HandleRegistry::Document* found = host().handles().document(document, "SetViewState");
    if (!found) {
        return;
    }
    // The size is compared before the other fields are read, and the null test comes before both.
    // The range test relies on the fixed mode having the lowest number and fit width the highest.
    // A zoom of 0 or less is refused for the fixed mode only, so a fit record may leave it at 0.
    if (!state || state->size != sizeof(FalbrixViewState) || state->zoomMode < kFalbrixZoomFixed ||
        state->zoomMode > kFalbrixZoomFitWidth ||
        (state->zoomMode == kFalbrixZoomFixed && state->zoom <= 0)) {
        failArgument("SetViewState", "not a view record");
        return;
    }
    const view::ZoomMode mode = state->zoomMode == kFalbrixZoomFitPage    ? view::ZoomMode::FitPage
                                : state->zoomMode == kFalbrixZoomFitWidth ? view::ZoomMode::FitWidth
                                                                          : view::ZoomMode::Fixed;
    // Undoes the scaling of GetViewState: 98304 becomes the factor 1.5.
    found->shown->pageView()->setZoom(mode, state->zoom / 65536.0);
}

} // namespace

FalbrixTable acroViewTable() {
    // Filled on the first call and kept until the program ends, so the pointer returned stays
    // valid and is the same for every call. C++ runs such an initialisation once, even when
    // several threads arrive together.
    static const TableSlots<kFalbrixAcroViewSlotCount> offeredSlots = [] {
        TableSlots<kFalbrixAcroViewSlotCount> filled{};
        // A function defined above reaches plug-ins only through its line in this list, so a new
        // one needs an entry here as well.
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
