// A plug-in module for the viewer's tests: goes through the hand-shake as a real plug-in does,
// records every call the viewer makes into it and acts as the test asks.
#include "tests/viewer/test_plugin_control.h"

#include <stdexcept>
#include <string>

namespace {

// The one state shared by the procedures below and the test, which reaches it through
// falbrixTestPluginControl. The helpers call through its tables, so none of them may run before
// setup has filled these in.
TestPluginControl control;

// Carries control from the frame's handler back to failInsideFrame; being a type of its own, it is
// not mixed up with other errors.
struct FrameFailure : std::runtime_error {
    FrameFailure() : std::runtime_error("a viewer operation failed inside a frame") {}
};

FalbrixAtom atom(const char* text) {
    return FALBRIX_CALL(control.core, AtomFromString)(text);
}

FalbrixCallback callback(FalbrixProc procedure) {
    return FALBRIX_CALL(control.core, CreateCallback)(control.extension, procedure);
}

// The cast drops the signature, so the compiler no longer checks it: the procedure must have
// exactly the parameters and result with which the viewer calls it.
template <class Procedure> FalbrixCallback callbackOf(Procedure procedure) {
    return callback(reinterpret_cast<FalbrixProc>(procedure));
}

// Asks for the active document anew each time, since closing one changes which is active. The loop
// ends only when none is left, so each close has to succeed.
void closeAll() {
    while (FalbrixDocument active = FALBRIX_CALL(control.acroView, GetActiveDocument)()) {
        FALBRIX_CALL(control.acroView, CloseDocument)(active, 1);
    }
}

void onViewerStarted(void*) {
    control.events.push_back("started");
}

void onDocumentClosing(FalbrixDocument document, void*) {
    control.events.push_back("closing");
    control.lastClosing = document;
    if (control.closeOthersWhenClosing) {
        // Cleared before closing the others, so that a nested call for one of them only records
        // itself. Such a call also overwrites lastClosing, which then names the document that
        // began closing last.
        control.closeOthersWhenClosing = false;
        closeAll();
    }
}

void onExecute(void*) {
    control.events.push_back("execute");
    if (control.closeAllOnExecute) {
        closeAll();
    }
}

int32_t onPageDrawn(FalbrixPageView pageView, void*) {
    ++control.pageDrawnCalls;
    const int32_t page = FALBRIX_CALL(control.acroView, GetPageNumber)(pageView);
    control.events.push_back("drawn " + std::to_string(page));
    if (control.closeInPageDrawn) {
        // Cleared first, so that this closes one document and later drawing goes on as usual.
        control.closeInPageDrawn = false;
        FALBRIX_CALL(control.acroView, CloseDocument)
        (FALBRIX_CALL(control.acroView, GetPageViewDocument)(pageView), 1);
        // The page view belonged to the document just closed and must not be used any further.
        return 0;
    }
    if (control.highlightInPageDrawn.empty()) {
        return 0;
    }
    FalbrixPdfDocument pdf = FALBRIX_CALL(control.acroView, GetPdfDocument)(
        FALBRIX_CALL(control.acroView, GetPageViewDocument)(pageView));
    // Held until the selection made from it has been highlighted, and released exactly once.
    FalbrixPage acquired = FALBRIX_CALL(control.pdModel, AcquirePage)(pdf, page);
    // HighlightSelection takes no colour, so it has to be set on the page view beforehand.
    FALBRIX_CALL(control.acroView, SetPageViewColor)(pageView, &control.highlightColor);
    FalbrixTextSelection selection = FALBRIX_CALL(control.pdModel, CreateWordSelection)(
        acquired, control.highlightInPageDrawn.data(),
        static_cast<int32_t>(control.highlightInPageDrawn.size()));
    FALBRIX_CALL(control.acroView, HighlightSelection)(pageView, selection);
    FALBRIX_CALL(control.pdModel, ReleasePage)(acquired);
    return 0;
}

// Throwing leaves the failing viewer call and unwinds to the catch in failInsideFrame, instead of
// returning into that call.
void throwFrameFailure(FalbrixExceptionFrame*) {
    throw FrameFailure();
}

// Provokes a failure in the viewer and tells whether it arrived at the plug-in's own frame. The
// error is written only when it did; otherwise the caller's value stays as it was.
bool failInsideFrame(FalbrixPageView pageView, int32_t* error) {
    // Lives on this function's stack, so both ways out have to pop it before returning.
    FalbrixExceptionFrame frame{};
    FALBRIX_CALL(control.core, PushExceptionFrame)(&frame, throwFrameFailure);
    try {
        // Page 1048576, far past the end of an ordinary document.
        FALBRIX_CALL(control.acroView, GoToPage)(pageView, 1 << 20);
    } catch (const FrameFailure&) {
        FALBRIX_CALL(control.core, PopExceptionFrame)();
        *error = frame.error;
        return true;
    }
    FALBRIX_CALL(control.core, PopExceptionFrame)();
    return false;
}

FalbrixBool registerWithViewer() {
    control.events.push_back("register");
    FALBRIX_CALL(control.acroView, RegisterNotification)
    (FALBRIX_NOTIFY_VIEWER_STARTED, control.extension,
     reinterpret_cast<FalbrixCallback>(onViewerStarted), nullptr);
    return 1;
}

FalbrixBool initialise() {
    control.events.push_back("init");
    FALBRIX_CALL(control.acroView, RegisterNotification)
    (FALBRIX_NOTIFY_DOCUMENT_CLOSING, control.extension, callbackOf(onDocumentClosing), nullptr);
    FALBRIX_CALL(control.acroView, RegisterPageDrawnProc)(callbackOf(onPageDrawn), nullptr);
    FalbrixMenubar menubar = FALBRIX_CALL(control.acroView, GetMenubar)();
    // Without a menu bar or this menu the plug-in still initialises, with its notifications
    // registered but no menu of its own.
    if (!menubar || !FALBRIX_CALL(control.acroView, FindMenu)(menubar, "AboutExtensions")) {
        return 1;
    }
    FalbrixMenu menu =
        FALBRIX_CALL(control.acroView, NewMenu)("Test &Plug-in", "Test:Menu", control.extension);
    FALBRIX_CALL(control.acroView, AddMenu)(menubar, menu, FALBRIX_MENU_POSITION_LAST);
    control.item = FALBRIX_CALL(control.acroView, NewMenuItem)("&Run", "Test:Run", nullptr, 0, 0, 0,
                                                               nullptr, control.extension);
    // Set before the item joins the menu, so it is never there without its action.
    FALBRIX_CALL(control.acroView, SetMenuItemExecuteProc)
    (control.item, callbackOf(onExecute), nullptr);
    FALBRIX_CALL(control.acroView, AddMenuItem)(menu, control.item, FALBRIX_MENU_POSITION_LAST);
    return 1;
}

FalbrixBool unload() {
    control.events.push_back("unload");
    return 1;
}

// Another version is refused before anything is written to the record. The three procedures handed
// over here are how the viewer calls the plug-in from then on.
FalbrixBool handshake(FalbrixVersion version, FalbrixHandshakeRecord* record) {
    control.events.push_back("handshake");
    if (version != FALBRIX_HANDSHAKE_VERSION) {
        return 0;
    }
    record->extensionName = atom("Falbrix_Test");
    record->registerProc = callbackOf(registerWithViewer);
    record->initProc = callbackOf(initialise);
    record->unloadProc = callbackOf(unload);
    return 1;
}

FalbrixTable importTable(const char* name, FalbrixVersion version) {
    return FALBRIX_CALL(control.core, GetTable)(atom(name), version);
}

FalbrixBool setup(FalbrixVersion version, FalbrixSetupRecord* record) {
    control.events.push_back("setup");
    if (version != FALBRIX_HANDSHAKE_VERSION ||
        record->handshakeVersion != FALBRIX_HANDSHAKE_VERSION) {
        return 0;
    }
    // These two come first: importing a table makes an atom through the core table, and creating a
    // callback needs the extension as well.
    control.extension = record->extension;
    control.core = record->coreTable;
    control.acroSupport = importTable(FALBRIX_ACRO_SUPPORT_NAME, 0x20002);
    control.cos = importTable(FALBRIX_COS_NAME, 0x20002);
    control.pdModel = importTable(FALBRIX_PD_MODEL_NAME, 0x20002);
    control.acroView = importTable(FALBRIX_ACRO_VIEW_NAME, 0x20002);
    // Tries the newest version first and keeps the first one the viewer has. Where 0x20002 is
    // missing but 0x20001 is there, winVersion becomes 0x20001.
    for (FalbrixVersion version : {0x20002u, 0x20001u, 0x20000u}) {
        if ((control.win = importTable(FALBRIX_WIN_NAME, version))) {
            control.winVersion = version;
            break;
        }
    }
    // A single missing table refuses the module, so later procedures use the tables without
    // checking them.
    if (!control.acroSupport || !control.cos || !control.pdModel || !control.acroView ||
        !control.win) {
        return 0;
    }
    record->handshake = callbackOf(handshake);
    return 1;
}

} // namespace

// Answers with the lower of the two versions, so an older viewer is offered its own. Setup then
// accepts only FALBRIX_HANDSHAKE_VERSION, which makes such a viewer fail there and not here.
extern "C" FALBRIX_PLUGIN_EXPORT FalbrixBool PlugInMain(FalbrixVersion viewerVersion,
                                                        FalbrixVersion* handshakeVersion,
                                                        FalbrixSetupProc* setupProc, void*) {
    // Each viewer of a test loads the module anew; the library itself stays mapped.
    control = TestPluginControl{};
    // Has to follow the reset, which would wipe it out.
    control.failInsideFrame = failInsideFrame;
    control.events.push_back("PlugInMain");
    *handshakeVersion =
        viewerVersion < FALBRIX_HANDSHAKE_VERSION ? viewerVersion : FALBRIX_HANDSHAKE_VERSION;
    *setupProc = setup;
    return 1;
}

// The address stays the same while the library is mapped, but the next PlugInMain replaces the
// contents, so a test has to read its events before another viewer loads the module.
extern "C" FALBRIX_PLUGIN_EXPORT TestPluginControl* falbrixTestPluginControl() {
    return &control;
}
