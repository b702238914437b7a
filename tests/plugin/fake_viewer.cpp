/*
 * Plays the viewer's side of the plug-in interface in memory, so that tests can load the plug-in,
 * act as the user and inspect what it did. The plug-in calls free functions through tables of
 * slots; each reaches the one live FakeViewer through a global pointer. Nearly all of them first
 * record the call and may fail on request, then check their arguments and hand over to a member
 * function. A failure goes to the innermost exception frame the plug-in pushed. A test creates the
 * viewer, adjusts it, calls load and then uses the user actions, which run the plug-in's callbacks
 * through one check for leftover frames.
 */
#include "tests/plugin/fake_viewer.h"

#include "plugin/viewer/plugin_entry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace falbrix::testing {

namespace {

// The table procedures are plain functions without an object, so they find the viewer here. The
// constructor sets it and the destructor clears it.
FakeViewer* theViewer = nullptr;

// Each document's handles: the document, then its PDF document, page view, window and finder.
constexpr uintptr_t kHandleStride = 16;
// The values are offsets added to a document's handle. They must stay below kHandleStride, and
// document handles must be multiples of it, or a handle could not be traced back to its document.
enum HandleKind : uintptr_t { kDocument, kPdf, kPageView, kWindow, kFinder };

// Derived handles are computed, not stored: a document at 0x1000 has its page view at 0x1002 and
// its window at 0x1003. Asking twice gives the same handle, and there is nothing to release.
template <class Handle> Handle handleOf(FalbrixDocument document, HandleKind kind) {
    return reinterpret_cast<Handle>(reinterpret_cast<uintptr_t>(document) + kind);
}

// Reverses handleOf and rejects a handle of another kind: 0x1002 passed as a window leaves
// remainder 2 instead of 3 and gives nullptr. This is arithmetic only; whether the document is
// still open is for documentOf to decide.
template <class Handle> FalbrixDocument documentHandle(Handle handle, HandleKind kind) {
    const auto value = reinterpret_cast<uintptr_t>(handle);
    if (value % kHandleStride != kind) {
        return nullptr;
    }
    return reinterpret_cast<FalbrixDocument>(value - kind);
}

// A std::string must not be built from a null pointer, and the plug-in may pass one, so it is
// recorded as a word instead.
std::string text(const char* value) {
    return value != nullptr ? value : "(null)";
}

FakeViewer& v() {
    return FakeViewer::current();
}

// The table procedures, named as the operations of their slots.
namespace procs {

// ---- Core

void PushExceptionFrame(FalbrixExceptionFrame* frame, FalbrixRestoreProc restore) {
    // Frames are neither recorded nor made to fail, so they do not show up in the call lists that
    // tests compare.
    v().pushFrame(frame, restore);
}
void PopExceptionFrame() {
    v().popFrame();
}
FalbrixAtom AtomFromString(const char* value) {
    v().enter("AtomFromString", text(value));
    // Null gives atom 0, the same answer that atom() gives for an empty text.
    return value != nullptr ? v().atom(value) : FalbrixAtom{0};
}
FalbrixCallback CreateCallback(FalbrixExtensionId extension, FalbrixProc procedure) {
    if (v().enter("CreateCallback")) {
        return nullptr;
    }
    return v().createCallback(extension, procedure);
}
FalbrixTable GetTable(FalbrixAtom name, FalbrixVersion version) {
    char hex[16];
    // The version is recorded in hexadecimal, which keeps its upper and lower 16 bits readable:
    // 0x20001 rather than 131073.
    snprintf(hex, sizeof hex, "0x%x", version);
    v().enter("GetTable", v().atomText(name) + " " + hex);
    return v().table(name, version);
}

// ---- "AcroSupport"

FalbrixFileSystem FileSystemFromName(FalbrixAtom name) {
    if (v().enter("FileSystemFromName", v().atomText(name))) {
        return nullptr;
    }
    return v().fileSystem(name);
}

// ---- "AcroView"

FalbrixDocument GetActiveDocument() {
    if (v().enter("GetActiveDocument")) {
        return nullptr;
    }
    return v().activeDocument();
}
FalbrixMenubar GetMenubar() {
    if (v().enter("GetMenubar")) {
        return nullptr;
    }
    // A viewer without a menu bar answers nullptr and raises no failure; tests choose this with
    // hasMenubar.
    return v().hasMenubar ? v().menubarHandle() : nullptr;
}
void RegisterNotification(int32_t number, FalbrixExtensionId extension, FalbrixCallback procedure,
                          void* clientData) {
    if (v().enter("RegisterNotification", std::to_string(number))) {
        return;
    }
    if (extension != v().extension() || procedure == nullptr) {
        v().fail(kFalbrixErrorBadArgument);
        return;
    }
    // Equal registrations are not merged, so a procedure registered twice is called twice.
    v().notifications.push_back({number, extension, procedure, clientData});
}
void UnregisterNotification(int32_t number, FalbrixExtensionId extension, FalbrixCallback procedure,
                            void* clientData) {
    if (v().enter("UnregisterNotification", std::to_string(number))) {
        return;
    }
    auto& list = v().notifications;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const FakeViewer::Notification& n) {
                                  // All four values must match what was registered, including the
                                  // client data. If nothing matches, the list stays as it is and
                                  // no failure is raised.
                                  return n.number == number && n.extension == extension &&
                                         n.procedure == procedure && n.clientData == clientData;
                              }),
               list.end());
}
FalbrixDocument OpenDocument(const char* path, FalbrixFileSystem fileSystem, const char* title) {
    if (v().enter("OpenDocument", text(path))) {
        return nullptr;
    }
    // Only a null title is accepted, so a test notices if the plug-in starts to pass one.
    if (title != nullptr) {
        v().fail(kFalbrixErrorBadArgument);
        return nullptr;
    }
    return v().openDocument(path, fileSystem);
}
FalbrixBool CloseDocument(FalbrixDocument document, FalbrixBool noSave) {
    // The path is looked up before closing, because the record needs it and the document is gone
    // afterwards. An unknown handle is recorded as a question mark and refused further down.
    if (v().enter("CloseDocument",
                  v().documentOf(document) ? v().documentOf(document)->path : std::string("?"))) {
        return false;
    }
    // The plug-in must ask for closing without saving; any other value is refused before the
    // document is touched.
    if (noSave != 1) {
        v().fail(kFalbrixErrorBadArgument);
        return false;
    }
    return v().closeDocument(document);
}
FalbrixPdfDocument GetPdfDocument(FalbrixDocument document) {
    if (v().enter("GetPdfDocument")) {
        return nullptr;
    }
    // Derived handles are only given out for an open document, since handleOf itself would compute
    // one from any value.
    if (!v().documentOf(document)) {
        v().fail(kFalbrixErrorBadHandle);
        return nullptr;
    }
    return handleOf<FalbrixPdfDocument>(document, kPdf);
}
FalbrixPageView GetPageView(FalbrixDocument document) {
    if (v().enter("GetPageView")) {
        return nullptr;
    }
    if (!v().documentOf(document)) {
        v().fail(kFalbrixErrorBadHandle);
        return nullptr;
    }
    return handleOf<FalbrixPageView>(document, kPageView);
}
FalbrixWindow GetDocumentWindow(FalbrixDocument document) {
    if (v().enter("GetDocumentWindow")) {
        return nullptr;
    }
    if (!v().documentOf(document)) {
        v().fail(kFalbrixErrorBadHandle);
        return nullptr;
    }
    return handleOf<FalbrixWindow>(document, kWindow);
}
void AdjustNewDocument(FalbrixDocument document, int32_t flags) {
    if (v().enter("AdjustNewDocument")) {
        return;
    }
    // The fake has nothing to adjust. It only insists on an open document and on flags of 0.
    if (!v().documentOf(document) || flags != 0) {
        v().fail(kFalbrixErrorBadArgument);
    }
}
FalbrixMenu FindMenu(FalbrixMenubar menubar, const char* name) {
    if (v().enter("FindMenu", text(name))) {
        return nullptr;
    }
    return v().findMenu(menubar, name);
}
void AddMenu(FalbrixMenubar menubar, FalbrixMenu menu, int32_t position) {
    if (v().enter("AddMenu", std::to_string(position))) {
        return;
    }
    // The position is recorded but not applied; the menu is merely marked as being in the menu
    // bar.
    v().addMenu(menubar, menu);
}
FalbrixMenu NewMenu(const char* title, const char* name, FalbrixExtensionId extension) {
    if (v().enter("NewMenu", text(title) + " " + text(name))) {
        return nullptr;
    }
    // A menu must belong to the extension that was given its number during load.
    if (extension != v().extension()) {
        v().fail(kFalbrixErrorBadHandle);
        return nullptr;
    }
    return v().newMenu(title, name);
}
void AddMenuItem(FalbrixMenu menu, FalbrixMenuItem item, int32_t position) {
    if (v().enter("AddMenuItem", std::to_string(position))) {
        return;
    }
    v().addMenuItem(menu, item);
}
FalbrixMenuItem NewMenuItem(const char* title, const char* name, FalbrixMenu submenu,
                            FalbrixBool reserved1, char shortcut, int32_t reserved2,
                            const void* reserved3, FalbrixExtensionId extension) {
    if (v().enter("NewMenuItem", text(title) + " " + text(name))) {
        return nullptr;
    }
    // The submenu, shortcut and reserved values must all be empty, and any other value counts as a
    // bad argument.
    if (submenu != nullptr || reserved1 != 0 || shortcut != 0 || reserved2 != 0 ||
        reserved3 != nullptr || extension != v().extension()) {
        v().fail(kFalbrixErrorBadArgument);
        return nullptr;
    }
    return v().newMenuItem(title, name);
}
void SetMenuItemExecuteProc(FalbrixMenuItem item, FalbrixCallback procedure, void* clientData) {
    if (v().enter("SetMenuItemExecuteProc")) {
        return;
    }
    FakeViewer::MenuItem* found = v().menuItem(item);
    // Client data must be null because choose() later passes null to the procedure, so a real
    // value would be lost.
    if (found == nullptr || clientData != nullptr) {
        v().fail(kFalbrixErrorBadArgument);
        return;
    }
    found->execute = reinterpret_cast<FalbrixExecuteProc>(procedure);
}
FalbrixDocument GetPageViewDocument(FalbrixPageView pageView) {
    if (v().enter("GetPageViewDocument")) {
        return nullptr;
    }
    // documentOfPageView raises the failure for a bad handle itself, so the null case here only
    // needs an answer.
    FakeViewer::Document* document = v().documentOfPageView(pageView);
    return document != nullptr ? document->handle : nullptr;
}
int32_t GetPageNumber(FalbrixPageView pageView) {
    if (v().enter("GetPageNumber")) {
        return 0;
    }
    FakeViewer::Document* document = v().documentOfPageView(pageView);
    return document != nullptr ? document->currentPage : 0;
}
void SetPageViewColor(FalbrixPageView pageView, const FalbrixColor* color) {
    if (v().enter("SetPageViewColor")) {
        return;
    }
    v().setColor(pageView, color);
}
void GoToPage(FalbrixPageView pageView, int32_t page) {
    if (v().enter("GoToPage", std::to_string(page))) {
        return;
    }
    FakeViewer::Document* document = v().documentOfPageView(pageView);
    if (document == nullptr) {
        return;
    }
    // The page is not corrected: with 5 pages, indexes 0 to 4 are accepted and 5 is refused.
    // Limiting it is left to the plug-in.
    if (page < 0 || page >= document->file.pageCount) {
        v().fail(kFalbrixErrorBadArgument);
        return;
    }
    document->currentPage = page;
}
void RefreshPageView(FalbrixPageView pageView) {
    if (v().enter("RefreshPageView")) {
        return;
    }
    // The result is dropped on purpose: the lookup is made for its failure on a bad page view.
    v().documentOfPageView(pageView);
}
void RegisterPageDrawnProc(FalbrixCallback procedure, void* clientData) {
    if (v().enter("RegisterPageDrawnProc")) {
        return;
    }
    auto drawn = reinterpret_cast<FalbrixPageDrawnProc>(procedure);
    auto& procs = v().pageDrawnProcs;
    // A procedure already on the list, or one with client data, is left out without a failure.
    // drawPage passes null client data, and a duplicate would run twice for one drawing.
    if (clientData == nullptr && std::find(procs.begin(), procs.end(), drawn) == procs.end()) {
        procs.push_back(drawn);
    }
}
void UnregisterPageDrawnProc(FalbrixCallback procedure) {
    if (v().enter("UnregisterPageDrawnProc")) {
        return;
    }
    auto& procs = v().pageDrawnProcs;
    procs.erase(
        std::remove(procs.begin(), procs.end(), reinterpret_cast<FalbrixPageDrawnProc>(procedure)),
        procs.end());
}
void ShowDocumentWindow(FalbrixWindow window) {
    if (v().enter("ShowDocumentWindow")) {
        return;
    }
    // Showing a window means moving its document to the end of the list, which is the front.
    if (FakeViewer::Document* document = v().documentOfWindow(window)) {
        v().bringToFront(document->handle);
    }
}
void HighlightSelection(FalbrixPageView pageView, FalbrixTextSelection selection) {
    if (v().enter("HighlightSelection")) {
        return;
    }
    v().highlight(pageView, selection);
}
void GetViewState(FalbrixDocument document, FalbrixViewState* state) {
    if (v().enter("GetViewState")) {
        return;
    }
    FakeViewer::Document* found = v().documentOf(document);
    if (found == nullptr || state == nullptr) {
        v().fail(kFalbrixErrorBadHandle);
        return;
    }
    *state = found->viewState;
}
void SetViewState(FalbrixDocument document, const FalbrixViewState* state) {
    if (v().enter("SetViewState")) {
        return;
    }
    FakeViewer::Document* found = v().documentOf(document);
    // The size must match exactly, so a state whose size was never filled in is refused. Nothing
    // is changed in that case.
    if (found == nullptr || state == nullptr || state->size != sizeof(FalbrixViewState)) {
        v().fail(kFalbrixErrorBadArgument);
        return;
    }
    found->viewState = *state;
    // Counts accepted states only; refused calls appear just in the call list.
    ++found->setViewStates;
}

// ---- "PDModel"

int32_t GetPageCount(FalbrixPdfDocument pdf) {
    if (v().enter("GetPageCount")) {
        return 0;
    }
    FakeViewer::Document* document = v().documentOfPdf(pdf);
    return document != nullptr ? document->file.pageCount : 0;
}
FalbrixPage AcquirePage(FalbrixPdfDocument pdf, int32_t page) {
    if (v().enter("AcquirePage", std::to_string(page))) {
        return nullptr;
    }
    return v().acquirePage(pdf, page);
}
FalbrixWordFinder GetWordFinder(FalbrixPdfDocument pdf, int32_t flags) {
    if (v().enter("GetWordFinder")) {
        return nullptr;
    }
    FakeViewer::Document* document = v().documentOfPdf(pdf);
    // A document without a text layer has no word finder and answers nullptr without a failure. A
    // bad handle has already raised one in the lookup above.
    if (document == nullptr || flags != 0 || !document->file.textLayer) {
        return nullptr;
    }
    return handleOf<FalbrixWordFinder>(document->handle, kFinder);
}
FalbrixWord GetNthWord(FalbrixWordFinder finder, int32_t index) {
    if (v().enter("GetNthWord")) {
        return nullptr;
    }
    return v().nthWord(finder, index);
}
void ReleasePage(FalbrixPage page) {
    if (v().enter("ReleasePage")) {
        return;
    }
    v().releasePage(page);
}
FalbrixTextSelection CreateWordSelection(FalbrixPage page, const FalbrixWordRange* ranges,
                                         int32_t count) {
    if (v().enter("CreateWordSelection", std::to_string(count))) {
        return nullptr;
    }
    return v().createSelection(page, ranges, count);
}
void AcquireWordList(FalbrixWordFinder finder, int32_t page, FalbrixWord** words,
                     FalbrixWord** positionOrder, FalbrixWord** readingOrder, int32_t* count) {
    if (v().enter("AcquireWordList", std::to_string(page))) {
        return;
    }
    // The two sorted lists are not offered, so the plug-in has to pass null for them.
    if (positionOrder != nullptr || readingOrder != nullptr) {
        v().fail(kFalbrixErrorBadArgument);
        return;
    }
    // The array is never handed out, only the count; the words themselves have to be fetched one
    // at a time with GetNthWord.
    if (words != nullptr) {
        *words = nullptr;
    }
    v().acquireWordList(finder, page, count);
}
void ReleaseWordList(FalbrixWordFinder finder, int32_t page) {
    if (v().enter("ReleaseWordList", std::to_string(page))) {
        return;
    }
    // Releasing checks the handle but keeps the list. It lasts until the next AcquireWordList or
    // until the document closes.
    if (v().documentOfFinder(finder) == nullptr) {
        v().fail(kFalbrixErrorBadHandle);
    }
}
FalbrixBool GetWordText(FalbrixWord word, char* buffer, int32_t bufferSize) {
    if (v().enter("GetWordText", std::to_string(bufferSize))) {
        return false;
    }
    const FakeWord* found = v().word(word);
    if (found == nullptr || buffer == nullptr || bufferSize < 1) {
        v().fail(kFalbrixErrorBadArgument);
        return false;
    }
    // One byte is kept for the terminating zero. With a buffer of 5, a text of 7 characters is cut
    // to its first 4, and the answer is still true.
    const size_t length = std::min(found->text.size(), static_cast<size_t>(bufferSize - 1));
    memcpy(buffer, found->text.data(), length);
    buffer[length] = '\0';
    return true;
}
uint16_t GetWordAttributes(FalbrixWord word) {
    if (v().enter("GetWordAttributes")) {
        return 0;
    }
    const FakeWord* found = v().word(word);
    return found != nullptr ? found->attributes : 0;
}

// ---- "Win"

void RegisterModelessWindow(FalbrixWindow window) {
    if (v().enter("RegisterModelessWindow")) {
        return;
    }
    v().modelessWindows.push_back(window);
}
void UnregisterModelessWindow(FalbrixWindow window) {
    if (v().enter("UnregisterModelessWindow")) {
        return;
    }
    auto& windows = v().modelessWindows;
    // Removes each entry for this window; a window that was not registered raises no failure.
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}
FalbrixWindow GetViewerWindow() {
    if (v().enter("GetViewerWindow")) {
        return nullptr;
    }
    return v().viewerWindow;
}

} // namespace procs

} // namespace

// Builds the tables the plug-in will call through. The check comes before theViewer is set: if it
// throws, the destructor does not run and the first viewer stays registered.
FakeViewer::FakeViewer() {
    if (theViewer != nullptr) {
        throw std::logic_error("one fake viewer at a time");
    }
    theViewer = this;
    // Holds which versions GetTable grants, apart from the tables themselves, so that a test can
    // withdraw or change a version with offer() and leave the slots alone.
    m_offered = {{FALBRIX_ACRO_SUPPORT_NAME, {FALBRIX_ACRO_SUPPORT_VERSION}},
                 {FALBRIX_COS_NAME, {FALBRIX_COS_VERSION}},
                 {FALBRIX_PD_MODEL_NAME, {FALBRIX_PD_MODEL_VERSION}},
                 {FALBRIX_ACRO_VIEW_NAME, {FALBRIX_ACRO_VIEW_VERSION}},
                 {FALBRIX_WIN_NAME, {FALBRIX_WIN_VERSION}}};

    using namespace procs;
    // The vector starts with null in each slot, and slots that are not filled below stay null, so
    // a call through one of them would crash at once.
    std::vector<FalbrixProc> core(kFalbrixCoreSlotCount);
    FALBRIX_OFFER(core, PushExceptionFrame);
    FALBRIX_OFFER(core, PopExceptionFrame);
    FALBRIX_OFFER(core, AtomFromString);
    FALBRIX_OFFER(core, CreateCallback);
    FALBRIX_OFFER(core, GetTable);
    // The core table is missing from m_offered on purpose of the lookup: it cannot be got with
    // GetTable and reaches the plug-in only through the setup record in load().
    m_tables["core"] = core;

    std::vector<FalbrixProc> support(kFalbrixAcroSupportSlotCount);
    FALBRIX_OFFER(support, FileSystemFromName);
    m_tables[FALBRIX_ACRO_SUPPORT_NAME] = support;
    // This table can be requested, but each of its slots is null.
    m_tables[FALBRIX_COS_NAME] = std::vector<FalbrixProc>(kFalbrixCosSlotCount);

    std::vector<FalbrixProc> view(kFalbrixAcroViewSlotCount);
    FALBRIX_OFFER(view, GetActiveDocument);
    FALBRIX_OFFER(view, GetMenubar);
    FALBRIX_OFFER(view, RegisterNotification);
    FALBRIX_OFFER(view, UnregisterNotification);
    FALBRIX_OFFER(view, OpenDocument);
    FALBRIX_OFFER(view, CloseDocument);
    FALBRIX_OFFER(view, GetPdfDocument);
    FALBRIX_OFFER(view, GetPageView);
    FALBRIX_OFFER(view, GetDocumentWindow);
    FALBRIX_OFFER(view, AdjustNewDocument);
    FALBRIX_OFFER(view, FindMenu);
    FALBRIX_OFFER(view, AddMenu);
    FALBRIX_OFFER(view, NewMenu);
    FALBRIX_OFFER(view, AddMenuItem);
    FALBRIX_OFFER(view, NewMenuItem);
    FALBRIX_OFFER(view, SetMenuItemExecuteProc);
    FALBRIX_OFFER(view, GetPageViewDocument);
    FALBRIX_OFFER(view, GetPageNumber);
    FALBRIX_OFFER(view, SetPageViewColor);
    FALBRIX_OFFER(view, GoToPage);
    FALBRIX_OFFER(view, RefreshPageView);
    FALBRIX_OFFER(view, RegisterPageDrawnProc);
    FALBRIX_OFFER(view, UnregisterPageDrawnProc);
    FALBRIX_OFFER(view, ShowDocumentWindow);
    FALBRIX_OFFER(view, HighlightSelection);
    FALBRIX_OFFER(view, GetViewState);
    FALBRIX_OFFER(view, SetViewState);
    m_tables[FALBRIX_ACRO_VIEW_NAME] = view;

    std::vector<FalbrixProc> model(kFalbrixPdModelSlotCount);
    FALBRIX_OFFER(model, GetPageCount);
    FALBRIX_OFFER(model, AcquirePage);
    FALBRIX_OFFER(model, GetWordFinder);
    FALBRIX_OFFER(model, GetNthWord);
    FALBRIX_OFFER(model, ReleasePage);
    FALBRIX_OFFER(model, CreateWordSelection);
    FALBRIX_OFFER(model, AcquireWordList);
    FALBRIX_OFFER(model, ReleaseWordList);
    FALBRIX_OFFER(model, GetWordText);
    FALBRIX_OFFER(model, GetWordAttributes);
    m_tables[FALBRIX_PD_MODEL_NAME] = model;

    std::vector<FalbrixProc> win(kFalbrixWinSlotCount);
    FALBRIX_OFFER(win, RegisterModelessWindow);
    FALBRIX_OFFER(win, UnregisterModelessWindow);
    FALBRIX_OFFER(win, GetViewerWindow);
    m_tables[FALBRIX_WIN_NAME] = win;

    // The file system takes a handle of its own from the same counter, so it cannot be equal to a
    // later document's handle.
    m_winK = reinterpret_cast<FalbrixFileSystem>(m_nextHandle);
    m_nextHandle += kHandleStride;
    menus.push_back({"&Help", "Help", true, {}});
    // This menu exists without being in the menu bar, and findMenu can hide it when
    // hasAboutExtensionsMenu is off.
    menus.push_back({"About Plug-ins", FALBRIX_ABOUT_EXTENSIONS_MENU, false, {}});
}

FakeViewer::~FakeViewer() {
    theViewer = nullptr;
}

FakeViewer& FakeViewer::current() {
    // There is no check for null, so a table procedure may only run while a FakeViewer lives.
    return *theViewer;
}

// ---- Script

void FakeViewer::offer(const std::string& tableName, std::vector<FalbrixVersion> versions) {
    // Replaces the versions granted so far. An empty list makes the table unavailable while its
    // slots stay in place.
    m_offered[tableName] = std::move(versions);
}

// Lets the next afterCalls calls succeed and fails all later ones: with 2, the third call is the
// first to fail. The count starts anew here, so earlier calls do not matter.
void FakeViewer::failOperation(const std::string& operation, int afterCalls) {
    m_failAfter[operation] = afterCalls;
    m_callsSoFar[operation] = 0;
}

void FakeViewer::clearSlot(const std::string& tableName, int slot) {
    // The entry is overwritten in place, so a plug-in that already holds a pointer to the table
    // sees the change. An unknown table or slot throws.
    m_tables.at(tableName).at(static_cast<size_t>(slot)) = nullptr;
}

void FakeViewer::addFile(const std::string& path, FakeFile file) {
    // An open document keeps its own copy of the file, so replacing an entry affects only later
    // opens.
    m_files[path] = std::move(file);
}

// Runs plug-in code and compares the frame depth before and after. A frame left behind would point
// to a stack area that no longer exists, and the next failure would jump there.
template <class Callback> void FakeViewer::callPlugin(Callback&& callback) {
    const size_t depth = m_frames.size();
    callback();
    // A callback must pop every frame it pushed.
    if (m_frames.size() != depth) {
        throw std::logic_error("the plug-in left exception frames pushed");
    }
}

// Takes the plug-in through the same steps as a viewer: entry, setup, hand-shake, register, init.
// The answer is empty on success, otherwise it names the first step that failed, and the later
// steps are not run.
std::string FakeViewer::load(FalbrixVersion viewerVersion) {
    FalbrixVersion answered = 0;
    FalbrixSetupProc setup = nullptr;
    if (!PlugInMain(viewerVersion, &answered, &setup, nullptr)) {
        return "PlugInMain answered false";
    }
    if (answered != FALBRIX_HANDSHAKE_VERSION) {
        return "hand-shake version " + std::to_string(answered);
    }
    // The record carries the extension number and the core table in; setup puts the hand-shake
    // procedure into the last field, which is read back below.
    FalbrixSetupRecord record{FALBRIX_HANDSHAKE_VERSION, kExtension, m_tables["core"].data(),
                              nullptr};
    bool ok = false;
    callPlugin([&] { ok = setup(FALBRIX_HANDSHAKE_VERSION, &record); });
    if (!ok) {
        return "setup answered false";
    }
    auto handshake = reinterpret_cast<FalbrixHandshakeProc>(record.handshake);
    if (handshake == nullptr) {
        return "no hand-shake procedure";
    }
    // Cleared first, so a second load does not find procedures left by an earlier one.
    handshakeRecord = {};
    handshakeRecord.size = sizeof handshakeRecord;
    callPlugin([&] { ok = handshake(FALBRIX_HANDSHAKE_VERSION, &handshakeRecord); });
    if (!ok) {
        return "hand-shake answered false";
    }
    // Registering runs before initialising, and a false answer from the first keeps the second
    // from running.
    for (FalbrixCallback step : {handshakeRecord.registerProc, handshakeRecord.initProc}) {
        // Procedures must have gone through CreateCallback. The fake returns the same pointer
        // there, so only the set of known callbacks can show that the step was left out.
        if (step == nullptr || m_callbacks.count(step) == 0) {
            return "a life-cycle procedure is missing or not made with CreateCallback";
        }
        callPlugin([&] { ok = reinterpret_cast<FalbrixLifeCycleProc>(step)(); });
        if (!ok) {
            return "a life-cycle procedure answered false";
        }
    }
    // Stored only after all steps succeeded, so unload() does nothing after a first load that
    // failed.
    m_unloadProc = reinterpret_cast<FalbrixLifeCycleProc>(handshakeRecord.unloadProc);
    return {};
}

void FakeViewer::unload() {
    if (m_unloadProc != nullptr) {
        callPlugin([&] { m_unloadProc(); });
    }
}

// ---- User actions

FalbrixDocument FakeViewer::openByUser(const std::string& path) {
    // Bypasses the table procedure, so what the user opens is neither counted among the plug-in's
    // calls nor affected by failOperation. Without a file system the path is used as it is.
    return openDocument(path.c_str(), nullptr);
}

void FakeViewer::closeByUser(FalbrixDocument document) {
    // The plug-in still receives the closing notification, though no CloseDocument call is
    // recorded.
    closeDocument(document);
}

void FakeViewer::bringToFront(FalbrixDocument document) {
    const auto found = std::find_if(documents.begin(), documents.end(),
                                    [&](const Document& d) { return d.handle == document; });
    if (found != documents.end()) {
        // Moves one document to the end and keeps the order of the others: bringing the first of
        // a, b, c to the front gives b, c, a.
        std::rotate(found, found + 1, documents.end());
    }
}

bool FakeViewer::choose(const std::string& itemName) {
    for (const MenuItem& item : menuItems) {
        // An item without a procedure is passed over, so false means either that the item is
        // missing or that nothing was attached to it.
        if (item.name == itemName && item.execute != nullptr) {
            callPlugin([&] { item.execute(nullptr); });
            return true;
        }
    }
    return false;
}

void FakeViewer::sendViewerStarted() {
    // Works on a copy, because a callback may register or unregister notifications and would
    // change the list during the loop.
    const std::vector<Notification> registered = notifications;
    for (const Notification& n : registered) {
        if (n.number == FALBRIX_NOTIFY_VIEWER_STARTED) {
            callPlugin(
                [&] { reinterpret_cast<FalbrixViewerStartedProc>(n.procedure)(n.clientData); });
        }
    }
}

void FakeViewer::drawPage() {
    // Only the document in front is drawn, so the procedures always receive its page view. With no
    // document open they are not called.
    const FalbrixDocument active = activeDocument();
    if (active == nullptr) {
        return;
    }
    const std::vector<FalbrixPageDrawnProc> procs = pageDrawnProcs;
    for (FalbrixPageDrawnProc proc : procs) {
        callPlugin([&] { proc(handleOf<FalbrixPageView>(active, kPageView), nullptr); });
    }
}

// ---- What the plug-in did

int FakeViewer::callCount(const std::string& name) const {
    // Refused calls count as well, since enter() records a call before it decides whether to fail
    // it.
    return static_cast<int>(callsNamed(name).size());
}

std::vector<std::string> FakeViewer::callsNamed(const std::string& name) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // The space after the name keeps longer names out: looking for GetPage must not find
        // GetPageCount.
        if (call == name || call.rfind(name + " ", 0) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

// Gives equal texts the same number. Atoms count from 1 in order of first use, because 0 stands
// for no text: the first two different texts get 1 and 2.
FalbrixAtom FakeViewer::atom(const std::string& value) {
    if (value.empty()) {
        return 0;
    }
    const auto found = std::find(m_atoms.begin(), m_atoms.end(), value);
    if (found != m_atoms.end()) {
        return static_cast<FalbrixAtom>(found - m_atoms.begin() + 1);
    }
    m_atoms.push_back(value);
    return static_cast<FalbrixAtom>(m_atoms.size());
}

std::string FakeViewer::atomText(FalbrixAtom value) const {
    return value >= 1 && value <= m_atoms.size() ? m_atoms[value - 1] : std::string("?");
}

// A null handle finds nothing. The pointer leads into the documents vector, so it must not be kept
// across opening, closing or reordering.
FakeViewer::Document* FakeViewer::documentOf(FalbrixDocument handle) {
    for (Document& document : documents) {
        if (document.handle == handle && handle != nullptr) {
            return &document;
        }
    }
    return nullptr;
}

FalbrixDocument FakeViewer::activeDocument() const {
    // The last entry is the document in front; openDocument appends there and bringToFront moves
    // entries there.
    return documents.empty() ? nullptr : documents.back().handle;
}

std::string FakeViewer::activePath() const {
    return documents.empty() ? std::string() : documents.back().path;
}

const FakeViewer::Menu* FakeViewer::menuNamed(const std::string& name) const {
    for (const Menu& menu : menus) {
        // Unlike findMenu, this ignores hasAboutExtensionsMenu and finds a menu even when it is
        // hidden from the plug-in.
        if (menu.name == name) {
            return &menu;
        }
    }
    return nullptr;
}

// ---- For the table procedures

bool FakeViewer::enter(const std::string& name, const std::string& arguments) {
    calls.push_back(arguments.empty() ? name : name + " " + arguments);
    const auto failing = m_failAfter.find(name);
    // The count goes up only for operations that were told to fail. With a limit of 1, the first
    // call compares 0 with 1 and passes; the second compares 1 with 1 and fails.
    if (failing == m_failAfter.end() || m_callsSoFar[name]++ < failing->second) {
        return false;
    }
    fail(kFalbrixErrorFailed);
    return true;
}

// Reports an error to the plug-in's innermost handler. Restoring may jump straight out of the
// running procedure, so callers do their work before this call or not at all. Without a frame the
// failure is only recorded, and the caller returns its empty answer.
void FakeViewer::fail(int32_t error) {
    calls.push_back("(failed)");
    if (m_frames.empty()) {
        return;
    }
    // The entry is copied because the handler may pop its frame. It is not popped here: that
    // remains the plug-in's task.
    const Frame innermost = m_frames.back();
    innermost.frame->error = error;
    innermost.restore(innermost.frame);
}

void FakeViewer::pushFrame(FalbrixExceptionFrame* frame, FalbrixRestoreProc restore) {
    if (frame != nullptr && restore != nullptr) {
        m_frames.push_back({frame, restore});
        // Keeps the greatest depth reached, which can no longer be seen once the frames are
        // popped.
        m_maximumFrameDepth = std::max(m_maximumFrameDepth, static_cast<int32_t>(m_frames.size()));
    }
}

void FakeViewer::popFrame() {
    // A pop without a matching push is ignored here.
    if (!m_frames.empty()) {
        m_frames.pop_back();
    }
}

FalbrixTable FakeViewer::table(FalbrixAtom name, FalbrixVersion version) {
    const std::string tableNameText = atomText(name);
    const auto offered = m_offered.find(tableNameText);
    if (offered == m_offered.end()) {
        return nullptr;
    }
    for (const FalbrixVersion granted : offered->second) {
        // The upper 16 bits must be equal and the lower ones at least as high as requested: a
        // granted 0x20003 serves 0x20001, but neither 0x20004 nor 0x10001.
        if (granted >> 16 == version >> 16 && (granted & 0xFFFF) >= (version & 0xFFFF)) {
            return m_tables[tableNameText].data();
        }
    }
    return nullptr;
}

FalbrixCallback FakeViewer::createCallback(FalbrixExtensionId extension, FalbrixProc procedure) {
    if (extension != kExtension) {
        fail(kFalbrixErrorBadHandle);
        return nullptr;
    }
    if (procedure != nullptr) {
        // Remembering the pointer lets load() tell procedures that were registered here from bare
        // ones.
        m_callbacks.insert(procedure);
    }
    return procedure;
}

FalbrixFileSystem FakeViewer::fileSystem(FalbrixAtom name) {
    // An unknown name answers nullptr without a failure, so the plug-in has to check the result.
    return atomText(name) == FALBRIX_FILE_SYSTEM_WIN_K ? m_winK : nullptr;
}

FalbrixDocument FakeViewer::openDocument(const char* path, FalbrixFileSystem fileSystem) {
    if (path == nullptr || (fileSystem != nullptr && fileSystem != m_winK)) {
        fail(kFalbrixErrorBadArgument);
        return nullptr;
    }
    std::string plain = path;
    // Files are registered with forward slashes, so with this file system the backslashes are
    // turned back before the lookup.
    if (fileSystem == m_winK) {
        std::replace(plain.begin(), plain.end(), '\\', '/');
    }
    const auto file = m_files.find(plain);
    // An unknown file answers nullptr and raises no failure, which is how a damaged file looks to
    // the plug-in.
    if (file == m_files.end()) {
        return nullptr;
    }
    Document document;
    document.handle = reinterpret_cast<FalbrixDocument>(m_nextHandle);
    // The step of 16 leaves room for the derived handles. The counter only grows, so the handle of
    // a closed document is not given out again.
    m_nextHandle += kHandleStride;
    document.path = plain;
    document.file = file->second;
    document.viewState = {sizeof(FalbrixViewState), kFalbrixZoomFitWidth, 0x10000, 0};
    documents.push_back(document);
    return document.handle;
}

// Announces the closing first and removes the document afterwards, so the plug-in's handlers can
// still use the handle they are given.
FalbrixBool FakeViewer::closeDocument(FalbrixDocument document) {
    if (documentOf(document) == nullptr) {
        fail(kFalbrixErrorBadHandle);
        return false;
    }
    // A copy again, since a handler may unregister itself while the loop runs.
    const std::vector<Notification> registered = notifications;
    for (const Notification& n : registered) {
        if (n.number == FALBRIX_NOTIFY_DOCUMENT_CLOSING) {
            callPlugin([&] {
                reinterpret_cast<FalbrixDocumentClosingProc>(n.procedure)(document, n.clientData);
            });
        }
    }
    removeDocument(document);
    return true;
}

// Also forgets the document's pages and word list, so releasing one of those pages later fails.
// The number of acquired pages is not lowered, which keeps a page visible that was not released in
// time.
void FakeViewer::removeDocument(FalbrixDocument document) {
    for (auto page = m_pages.begin(); page != m_pages.end();) {
        // Erasing from a map ends the life of the iterator, so the loop goes on with the one that
        // erase returns.
        page = page->second.document == document ? m_pages.erase(page) : std::next(page);
    }
    m_wordLists.erase(document);
    documents.erase(std::remove_if(documents.begin(), documents.end(),
                                   [&](const Document& d) { return d.handle == document; }),
                    documents.end());
}

// This lookup and the two after it raise a bad-handle failure themselves. documentOfFinder does
// not, which leaves its callers to choose the error.
FakeViewer::Document* FakeViewer::documentOfPdf(FalbrixPdfDocument pdf) {
    Document* document = documentOf(documentHandle(pdf, kPdf));
    if (document == nullptr) {
        fail(kFalbrixErrorBadHandle);
    }
    return document;
}

FakeViewer::Document* FakeViewer::documentOfPageView(FalbrixPageView pageView) {
    Document* document = documentOf(documentHandle(pageView, kPageView));
    if (document == nullptr) {
        fail(kFalbrixErrorBadHandle);
    }
    return document;
}

FakeViewer::Document* FakeViewer::documentOfWindow(FalbrixWindow window) {
    Document* document = documentOf(documentHandle(window, kWindow));
    if (document == nullptr) {
        fail(kFalbrixErrorBadHandle);
    }
    return document;
}

FakeViewer::Document* FakeViewer::documentOfFinder(FalbrixWordFinder finder) {
    return documentOf(documentHandle(finder, kFinder));
}

const FakeWord* FakeViewer::word(FalbrixWord handle) {
    const auto found = m_words.find(handle);
    // Word entries outlive their document in m_words, so the document is looked up again; a word
    // of a closed document fails here.
    Document* document = found != m_words.end() ? documentOf(found->second.first) : nullptr;
    if (document == nullptr) {
        fail(kFalbrixErrorBadHandle);
        return nullptr;
    }
    const WordList& list = m_wordLists[document->handle];
    const auto& words = document->file.words;
    // The page comes from the document's current word list, not from the word handle, so a handle
    // belongs to the AcquireWordList call that created it.
    if (list.page < 0 || static_cast<size_t>(list.page) >= words.size()) {
        return nullptr;
    }
    return &words[list.page][found->second.second];
}

FalbrixPage FakeViewer::acquirePage(FalbrixPdfDocument pdf, int32_t page) {
    Document* document = documentOfPdf(pdf);
    if (document == nullptr) {
        return nullptr;
    }
    if (page < 0 || page >= document->file.pageCount) {
        fail(kFalbrixErrorBadArgument);
        return nullptr;
    }
    // Each call creates a new handle, even for the same page, so each one needs its own
    // ReleasePage.
    const auto handle = reinterpret_cast<FalbrixPage>(m_nextHandle);
    m_nextHandle += kHandleStride;
    m_pages[handle] = {document->handle, page};
    ++m_acquiredPages;
    return handle;
}

void FakeViewer::releasePage(FalbrixPage page) {
    // Erasing doubles as the check: a page released twice, or one whose document was closed, is no
    // longer in the map.
    if (m_pages.erase(page) == 0) {
        fail(kFalbrixErrorBadHandle);
        return;
    }
    --m_acquiredPages;
}

void FakeViewer::acquireWordList(FalbrixWordFinder finder, int32_t page, int32_t* count) {
    Document* document = documentOfFinder(finder);
    if (document == nullptr || count == nullptr || page < 0 || page >= document->file.pageCount) {
        fail(kFalbrixErrorBadArgument);
        return;
    }
    WordList& list = m_wordLists[document->handle];
    list.page = page;
    // The previous page's handles leave the list here, so GetNthWord reaches only the words of the
    // page acquired last.
    list.handles.clear();
    // The word lists may cover fewer pages than the file has. A valid page beyond them has 0 words
    // and is not an error.
    const size_t words = static_cast<size_t>(page) < document->file.words.size()
                             ? document->file.words[page].size()
                             : 0;
    for (size_t i = 0; i < words; ++i) {
        const auto handle = reinterpret_cast<FalbrixWord>(m_nextHandle);
        m_nextHandle += kHandleStride;
        m_words[handle] = {document->handle, i};
        list.handles.push_back(handle);
    }
    *count = static_cast<int32_t>(words);
}

FalbrixWord FakeViewer::nthWord(FalbrixWordFinder finder, int32_t index) {
    Document* document = documentOfFinder(finder);
    if (document == nullptr) {
        fail(kFalbrixErrorBadHandle);
        return nullptr;
    }
    const WordList& list = m_wordLists[document->handle];
    // The index counts within the page acquired last. Before any AcquireWordList the list is
    // empty, so each index is refused.
    if (index < 0 || static_cast<size_t>(index) >= list.handles.size()) {
        fail(kFalbrixErrorBadArgument);
        return nullptr;
    }
    return list.handles[index];
}

FalbrixTextSelection FakeViewer::createSelection(FalbrixPage page, const FalbrixWordRange* ranges,
                                                 int32_t count) {
    const auto found = m_pages.find(page);
    // A null array is accepted only together with a count of 0, which gives an empty selection.
    if (found == m_pages.end() || count < 0 || (count > 0 && ranges == nullptr)) {
        fail(kFalbrixErrorBadArgument);
        return nullptr;
    }
    // The document is still open at this point, because closing it would have removed its pages
    // from m_pages.
    Document* document = documentOf(found->second.document);
    const size_t words = static_cast<size_t>(found->second.page) < document->file.words.size()
                             ? document->file.words[found->second.page].size()
                             : 0;
    // The ranges are copied, so the caller's array need not outlive the call.
    Selection selection{document->handle, found->second.page, {ranges, ranges + count}};
    for (const FalbrixWordRange& range : selection.ranges) {
        // Empty ranges are refused, as are those that run past the page. With 9 words, first 7 and
        // count 2 ends at 9 and fits, while first 8 and count 2 gives 10 and fails.
        if (range.count == 0 || static_cast<size_t>(range.first) + range.count > words) {
            fail(kFalbrixErrorBadArgument);
            return nullptr;
        }
    }
    const auto handle = reinterpret_cast<FalbrixTextSelection>(m_nextHandle);
    m_nextHandle += kHandleStride;
    m_selections[handle] = selection;
    return handle;
}

void FakeViewer::highlight(FalbrixPageView pageView, FalbrixTextSelection selection) {
    Document* document = documentOfPageView(pageView);
    const auto found = m_selections.find(selection);
    // The selection must come from the same document as the page view, not merely exist.
    if (document == nullptr || found == m_selections.end() ||
        found->second.document != document->handle) {
        fail(kFalbrixErrorBadHandle);
        return;
    }
    // Records the colour in force at this moment, so a later SetPageViewColor does not alter
    // highlights already made.
    highlights.push_back(
        {document->path, found->second.page, found->second.ranges, m_colors[document->handle]});
}

void FakeViewer::setColor(FalbrixPageView pageView, const FalbrixColor* color) {
    Document* document = documentOfPageView(pageView);
    if (document == nullptr) {
        return;
    }
    if (color == nullptr || color->space > kFalbrixColorSpaceCmyk) {
        fail(kFalbrixErrorBadArgument);
        return;
    }
    // The colour is kept per document and applies to all its later highlights until it is
    // replaced.
    m_colors[document->handle] = *color;
}

FalbrixMenubar FakeViewer::menubarHandle() const {
    // A fixed value is enough for the single menu bar. Menus are numbered from 0x100 and menu
    // items from 0x200, each by its place in its vector.
    return reinterpret_cast<FalbrixMenubar>(uintptr_t{0x10});
}

FalbrixMenu FakeViewer::findMenu(FalbrixMenubar menubar, const char* name) {
    if (menubar != menubarHandle() || name == nullptr) {
        fail(kFalbrixErrorBadArgument);
        return nullptr;
    }
    for (size_t i = 0; i < menus.size(); ++i) {
        // The hidden menu stays in the vector, so that the numbers of the menus after it do not
        // shift.
        if (menus[i].name == name &&
            (hasAboutExtensionsMenu || menus[i].name != FALBRIX_ABOUT_EXTENSIONS_MENU)) {
            return reinterpret_cast<FalbrixMenu>(uintptr_t{0x100} + i);
        }
    }
    return nullptr;
}

FalbrixMenu FakeViewer::newMenu(const char* title, const char* name) {
    // When a test asks for it, the working directory changes in the middle of loading. If that
    // cannot be done, the test itself is at fault, so this throws instead of raising a viewer
    // failure.
    if (changeDirectoryOnNewMenu && ::chdir(changeDirectoryOnNewMenu->c_str()) != 0) {
        throw std::runtime_error("cannot change the working directory");
    }
    // Menu names are unique: a second menu of the same name answers nullptr, without a failure.
    if (refuseNewMenu || title == nullptr || name == nullptr || menuNamed(name) != nullptr) {
        return nullptr;
    }
    menus.push_back({title, name, false, {}});
    return reinterpret_cast<FalbrixMenu>(uintptr_t{0x100} + menus.size() - 1);
}

void FakeViewer::addMenu(FalbrixMenubar menubar, FalbrixMenu menu) {
    // A handle below 0x100 wraps round to a very large unsigned number, so the single comparison
    // with the size rejects it too.
    const uintptr_t index = reinterpret_cast<uintptr_t>(menu) - 0x100;
    if (menubar != menubarHandle() || index >= menus.size()) {
        fail(kFalbrixErrorBadHandle);
        return;
    }
    menus[index].inMenubar = true;
}

FalbrixMenuItem FakeViewer::newMenuItem(const char* title, const char* name) {
    // Unlike menus, items may share a name; choose() then runs the first one that has a procedure.
    if (refuseNewMenuItem || title == nullptr || name == nullptr) {
        return nullptr;
    }
    menuItems.push_back({title, name, nullptr});
    return reinterpret_cast<FalbrixMenuItem>(uintptr_t{0x200} + menuItems.size() - 1);
}

FakeViewer::MenuItem* FakeViewer::menuItem(FalbrixMenuItem item) {
    const uintptr_t index = reinterpret_cast<uintptr_t>(item) - 0x200;
    // The pointer leads into the vector and goes stale when another item is created.
    return index < menuItems.size() ? &menuItems[index] : nullptr;
}

void FakeViewer::addMenuItem(FalbrixMenu menu, FalbrixMenuItem item) {
    const uintptr_t index = reinterpret_cast<uintptr_t>(menu) - 0x100;
    MenuItem* found = menuItem(item);
    if (index >= menus.size() || found == nullptr) {
        fail(kFalbrixErrorBadHandle);
        return;
    }
    // The menu lists the item by name only. The procedure stays in menuItems, so it can be
    // attached before or after this call.
    menus[index].items.push_back(found->name);
}

} // namespace falbrix::testing
