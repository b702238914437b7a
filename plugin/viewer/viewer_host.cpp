/*
 * Turns each named viewer operation into a call through a numbered slot of a table the viewer
 * granted. The core table has to be set first, since importTables fetches the others through it,
 * and the operations of those tables work only after that import. The wrappers share one path,
 * call, which checks table and slot and treats a gap as a failed operation. What a failure does
 * depends on m_openFrames, kept by pushFrame and popFrame: with a frame open it is thrown as far
 * as guarded, with none the caller gets a zero value.
 */
#include "plugin/viewer/viewer_host.h"

#include <initializer_list>

namespace falbrix {

namespace {

// The one optional argument of OpenDocument, AdjustNewDocument, GetWordFinder and the
// reserved arguments of NewMenuItem.
constexpr int32_t kNoFlags = 0;
// CloseDocument's "do not save": the plug-in never changes a document.
constexpr FalbrixBool kNoSave = 1;
// The "Win" table that has GetViewerWindow.
constexpr FalbrixVersion kViewerWindowVersion = 0x20003;

} // namespace

// Stops at the first name without a table, so on false the tables before it stay filled and those
// after it keep what they held. Without a core table GetTable answers null outside a frame, and
// the import fails at the first name; inside a frame the same gap throws.
bool ViewerHost::importTables() {
    struct Wanted {
        const char* name;
        std::initializer_list<FalbrixVersion> versions; // first success wins
        ImportedTable& into;
    };
    // Versions are tried from newest to oldest. A viewer whose "Win" is 0x20001 refuses 0x20002
    // and grants the second request, so {table, 0x20001} is kept. One with 0x20003 already grants
    // the first, and 0x20002 is recorded: the version asked for, not the viewer's own.
    const Wanted wanted[] = {
        {FALBRIX_ACRO_SUPPORT_NAME, {0x20002}, m_acroSupport},
        {FALBRIX_COS_NAME, {0x20002}, m_cos},
        {FALBRIX_PD_MODEL_NAME, {0x20002}, m_pdModel},
        {FALBRIX_ACRO_VIEW_NAME, {0x20002}, m_acroView},
        {FALBRIX_WIN_NAME, {0x20002, 0x20001, 0x20000}, m_win},
    };
    for (const Wanted& table : wanted) {
        // Cleared before asking, so a repeated import that fails cannot leave an earlier table
        // behind and pass the null test below.
        table.into = {};
        for (const FalbrixVersion version : table.versions) {
            if (FalbrixTable granted = GetTable(AtomFromString(table.name), version)) {
                table.into = {granted, version};
                break;
            }
        }
        if (table.into.table == nullptr) {
            return false;
        }
    }
    return true;
}

// The viewer calls this as the restore procedure, so the throw passes through the viewer's code up
// to guarded. The frame is still pushed at that moment; guarded's PopOnExit takes it off as the
// stack unwinds.
void ViewerHost::throwViewerFailure(FalbrixExceptionFrame* frame) {
    throw ViewerFailure{frame != nullptr ? frame->error : kFalbrixErrorFailed};
}

// Both slots are checked before anything is pushed, because a frame that could not be popped would
// leave the viewer pointing at a dead stack object. On false, guarded still runs its sequence, and
// can answer true although its operations only gave zero values.
bool ViewerHost::pushFrame(FalbrixExceptionFrame& frame) {
    if (m_core == nullptr || m_core[kPushExceptionFrameSlot] == nullptr ||
        m_core[kPopExceptionFrameSlot] == nullptr) {
        return false;
    }
    // Called directly and not through call, which would throw for an empty slot if an outer frame
    // were open. The viewer keeps the frame's address until the pop, so the frame has to outlive
    // it.
    reinterpret_cast<PushExceptionFrameProc>(m_core[kPushExceptionFrameSlot])(&frame,
                                                                              &throwViewerFailure);
    // Counted rather than flagged because guarded sequences may nest: after an inner pop takes 2
    // to 1, a missing slot still throws to the outer one.
    ++m_openFrames;
    return true;
}

// Needs no slot check, as it runs only for a frame pushFrame has pushed. The core table must
// therefore not be exchanged while a frame is open.
void ViewerHost::popFrame() {
    --m_openFrames;
    reinterpret_cast<PopExceptionFrameProc>(m_core[kPopExceptionFrameSlot])();
}

// ---- Core

FalbrixAtom ViewerHost::AtomFromString(const char* text) {
    return call<AtomFromStringProc>(m_core, kAtomFromStringSlot, text);
}

FalbrixCallback ViewerHost::CreateCallback(FalbrixExtensionId extension, FalbrixProc procedure) {
    return call<CreateCallbackProc>(m_core, kCreateCallbackSlot, extension, procedure);
}

// A null answer for an unknown name or version is an ordinary result, not a failure, which lets
// importTables go on to the next version even inside a frame.
FalbrixTable ViewerHost::GetTable(FalbrixAtom name, FalbrixVersion version) {
    return call<GetTableProc>(m_core, kGetTableSlot, name, version);
}

// ---- "AcroSupport"

FalbrixFileSystem ViewerHost::FileSystemFromName(FalbrixAtom name) {
    return call<FileSystemFromNameProc>(m_acroSupport.table, kFileSystemFromNameSlot, name);
}

// ---- "AcroView"

FalbrixDocument ViewerHost::GetActiveDocument() {
    return call<GetActiveDocumentProc>(m_acroView.table, kGetActiveDocumentSlot);
}

FalbrixMenubar ViewerHost::GetMenubar() {
    return call<GetMenubarProc>(m_acroView.table, kGetMenubarSlot);
}

void ViewerHost::RegisterNotification(int32_t number, FalbrixExtensionId extension,
                                      FalbrixCallback procedure, void* clientData) {
    call<RegisterNotificationProc>(m_acroView.table, kRegisterNotificationSlot, number, extension,
                                   procedure, clientData);
}

void ViewerHost::UnregisterNotification(int32_t number, FalbrixExtensionId extension,
                                        FalbrixCallback procedure, void* clientData) {
    call<UnregisterNotificationProc>(m_acroView.table, kUnregisterNotificationSlot, number,
                                     extension, procedure, clientData);
}

// A file that cannot be opened gives null without abandoning a guarded sequence, so the caller has
// to test the result.
FalbrixDocument ViewerHost::OpenDocument(const char* path, FalbrixFileSystem fileSystem) {
    return call<OpenDocumentProc>(m_acroView.table, kOpenDocumentSlot, path, fileSystem,
                                  static_cast<const char*>(nullptr));
}

// The closing notification is sent before this returns, so the plug-in's own documentClosing
// procedure can run inside this call.
FalbrixBool ViewerHost::CloseDocument(FalbrixDocument document) {
    return call<CloseDocumentProc>(m_acroView.table, kCloseDocumentSlot, document, kNoSave);
}

FalbrixPdfDocument ViewerHost::GetPdfDocument(FalbrixDocument document) {
    return call<GetPdfDocumentProc>(m_acroView.table, kGetPdfDocumentSlot, document);
}

FalbrixPageView ViewerHost::GetPageView(FalbrixDocument document) {
    return call<GetPageViewProc>(m_acroView.table, kGetPageViewSlot, document);
}

FalbrixWindow ViewerHost::GetDocumentWindow(FalbrixDocument document) {
    return call<GetDocumentWindowProc>(m_acroView.table, kGetDocumentWindowSlot, document);
}

void ViewerHost::AdjustNewDocument(FalbrixDocument document) {
    call<AdjustNewDocumentProc>(m_acroView.table, kAdjustNewDocumentSlot, document, kNoFlags);
}

FalbrixMenu ViewerHost::FindMenu(FalbrixMenubar menubar, const char* name) {
    return call<FindMenuProc>(m_acroView.table, kFindMenuSlot, menubar, name);
}

void ViewerHost::AddMenu(FalbrixMenubar menubar, FalbrixMenu menu, int32_t position) {
    call<AddMenuProc>(m_acroView.table, kAddMenuSlot, menubar, menu, position);
}

// Answers null when the name is taken, which is why addStartMenu tries FindMenu first.
FalbrixMenu ViewerHost::NewMenu(const char* title, const char* name, FalbrixExtensionId extension) {
    return call<NewMenuProc>(m_acroView.table, kNewMenuSlot, title, name, extension);
}

void ViewerHost::AddMenuItem(FalbrixMenu menu, FalbrixMenuItem item, int32_t position) {
    call<AddMenuItemProc>(m_acroView.table, kAddMenuItemSlot, menu, item, position);
}

// The item has no sub-menu and no shortcut, and appears nowhere until AddMenuItem places it.
FalbrixMenuItem ViewerHost::NewMenuItem(const char* title, const char* name,
                                        FalbrixExtensionId extension) {
    return call<NewMenuItemProc>(m_acroView.table, kNewMenuItemSlot, title, name,
                                 static_cast<FalbrixMenu>(nullptr), FalbrixBool{0}, char{0},
                                 kNoFlags, static_cast<const void*>(nullptr), extension);
}

void ViewerHost::SetMenuItemExecuteProc(FalbrixMenuItem item, FalbrixCallback procedure,
                                        void* clientData) {
    call<SetMenuItemExecuteProcProc>(m_acroView.table, kSetMenuItemExecuteProcSlot, item, procedure,
                                     clientData);
}

FalbrixDocument ViewerHost::GetPageViewDocument(FalbrixPageView pageView) {
    return call<GetPageViewDocumentProc>(m_acroView.table, kGetPageViewDocumentSlot, pageView);
}

int32_t ViewerHost::GetPageNumber(FalbrixPageView pageView) {
    return call<GetPageNumberProc>(m_acroView.table, kGetPageNumberSlot, pageView);
}

void ViewerHost::SetPageViewColor(FalbrixPageView pageView, const FalbrixColor& color) {
    call<SetPageViewColorProc>(m_acroView.table, kSetPageViewColorSlot, pageView, &color);
}

void ViewerHost::GoToPage(FalbrixPageView pageView, int32_t page) {
    call<GoToPageProc>(m_acroView.table, kGoToPageSlot, pageView, page);
}

void ViewerHost::RefreshPageView(FalbrixPageView pageView) {
    call<RefreshPageViewProc>(m_acroView.table, kRefreshPageViewSlot, pageView);
}

void ViewerHost::RegisterPageDrawnProc(FalbrixCallback procedure, void* clientData) {
    call<RegisterPageDrawnProcProc>(m_acroView.table, kRegisterPageDrawnProcSlot, procedure,
                                    clientData);
}

// The procedure alone identifies the registration here, whereas UnregisterNotification also needs
// the same clientData.
void ViewerHost::UnregisterPageDrawnProc(FalbrixCallback procedure) {
    call<UnregisterPageDrawnProcProc>(m_acroView.table, kUnregisterPageDrawnProcSlot, procedure);
}

void ViewerHost::ShowDocumentWindow(FalbrixWindow window) {
    call<ShowDocumentWindowProc>(m_acroView.table, kShowDocumentWindowSlot, window);
}

// The next rendering wipes the highlight, so one made right after GoToPage is lost; it belongs in
// a page-drawn procedure.
void ViewerHost::HighlightSelection(FalbrixPageView pageView, FalbrixTextSelection selection) {
    call<HighlightSelectionProc>(m_acroView.table, kHighlightSelectionSlot, pageView, selection);
}

void ViewerHost::GetViewState(FalbrixDocument document, FalbrixViewState& state) {
    call<GetViewStateProc>(m_acroView.table, kGetViewStateSlot, document, &state);
}

// Expects a record filled by GetViewState: a zeroed one has the wrong size and is refused.
void ViewerHost::SetViewState(FalbrixDocument document, const FalbrixViewState& state) {
    call<SetViewStateProc>(m_acroView.table, kSetViewStateSlot, document, &state);
}

// ---- "PDModel"

int32_t ViewerHost::GetPageCount(FalbrixPdfDocument pdfDocument) {
    return call<GetPageCountProc>(m_pdModel.table, kGetPageCountSlot, pdfDocument);
}

// Pair with ReleasePage. A failure in between skips the rest of a guarded sequence, so only a
// stack object's destructor can release the page then.
FalbrixPage ViewerHost::AcquirePage(FalbrixPdfDocument pdfDocument, int32_t page) {
    return call<AcquirePageProc>(m_pdModel.table, kAcquirePageSlot, pdfDocument, page);
}

FalbrixWordFinder ViewerHost::GetWordFinder(FalbrixPdfDocument pdfDocument) {
    return call<GetWordFinderProc>(m_pdModel.table, kGetWordFinderSlot, pdfDocument, kNoFlags);
}

FalbrixWord ViewerHost::GetNthWord(FalbrixWordFinder wordFinder, int32_t index) {
    return call<GetNthWordProc>(m_pdModel.table, kGetNthWordSlot, wordFinder, index);
}

void ViewerHost::ReleasePage(FalbrixPage page) {
    call<ReleasePageProc>(m_pdModel.table, kReleasePageSlot, page);
}

// The count is of ranges, not words: one range {5, 2} selects words 5 and 6 with a count of 1.
FalbrixTextSelection
ViewerHost::CreateWordSelection(FalbrixPage page, const FalbrixWordRange* ranges, int32_t count) {
    return call<CreateWordSelectionProc>(m_pdModel.table, kCreateWordSelectionSlot, page, ranges,
                                         count);
}

// The word array itself is dropped; callers read the words through GetNthWord, with indexes 0 to 2
// for an answer of 3. Starting at 0 makes a call that never reaches the viewer look like an empty
// page.
int32_t ViewerHost::AcquireWordList(FalbrixWordFinder wordFinder, int32_t page) {
    FalbrixWord* words = nullptr;
    int32_t count = 0;
    call<AcquireWordListProc>(m_pdModel.table, kAcquireWordListSlot, wordFinder, page, &words,
                              static_cast<FalbrixWord**>(nullptr),
                              static_cast<FalbrixWord**>(nullptr), &count);
    return count;
}

void ViewerHost::ReleaseWordList(FalbrixWordFinder wordFinder, int32_t page) {
    call<ReleaseWordListProc>(m_pdModel.table, kReleaseWordListSlot, wordFinder, page);
}

// The size includes the terminator, so 8 leaves room for 7 bytes of text. With the slot missing
// and no frame open, the buffer is left as it was.
void ViewerHost::GetWordText(FalbrixWord word, char* buffer, int32_t bufferSize) {
    call<GetWordTextProc>(m_pdModel.table, kGetWordTextSlot, word, buffer, bufferSize);
}

uint16_t ViewerHost::GetWordAttributes(FalbrixWord word) {
    return call<GetWordAttributesProc>(m_pdModel.table, kGetWordAttributesSlot, word);
}

// ---- "Win"

void ViewerHost::RegisterModelessWindow(FalbrixWindow window) {
    call<RegisterModelessWindowProc>(m_win.table, kRegisterModelessWindowSlot, window);
}

void ViewerHost::UnregisterModelessWindow(FalbrixWindow window) {
    call<UnregisterModelessWindowProc>(m_win.table, kUnregisterModelessWindowSlot, window);
}

FalbrixWindow ViewerHost::GetViewerWindow() {
    // Asked for in the version that brought it; the table imported may be an older one.
    const FalbrixTable win = GetTable(AtomFromString(FALBRIX_WIN_NAME), kViewerWindowVersion);
    // Tested here because call would throw for a null table inside a frame; an older viewer should
    // give no window and let the sequence go on.
    return win ? call<GetViewerWindowProc>(win, kGetViewerWindowSlot) : nullptr;
}

} // namespace falbrix
