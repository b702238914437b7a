/*
 * The viewer interface of falbrix-viewer: everything a plug-in module compiles against.
 *
 * A plug-in is a shared library that exports one C function, PlugInMain. Through it the viewer
 * hands over the core table; every other viewer operation is reached through numbered tables
 * ("AcroSupport", "Cos", "PDModel", "AcroView", "Win") that the plug-in asks for by name and
 * version with GetTable. A table is an array of function pointers indexed by slot; each slot has
 * its own typedef below, FALBRIX_CALL(table, Name) reads a slot with the right type, and
 * FALBRIX_OFFER(table, Name) fills one with a procedure checked against it.
 *
 * Start-up order, per module: PlugInMain, the setup procedure, the hand-shake procedure; when
 * every module is through its hand-shake, each one's register procedure, then each one's
 * initialise procedure; notification 0 once the main window is shown; the unload procedure at
 * exit. A module that fails a step is unloaded and listed with the reason (falbrix-viewer
 * --plugins).
 *
 * Handles are opaque values chosen by the viewer; 0 always means none. The viewer checks each
 * handle it receives: a stale or foreign handle is a failure (see "Failures" below), never a
 * crash. Texts are NUL-terminated Windows-1252 bytes unless said otherwise.
 *
 * Failures: an operation that fails (a stale handle, a page out of range, a missing argument)
 * calls the restore procedure of the innermost exception frame pushed with PushExceptionFrame.
 * The restore procedure is expected to throw a C++ exception that the plug-in catches where it
 * pushed the frame (viewer and plug-ins are built by the same compiler); the viewer's operations
 * are exception safe. When the restore procedure returns, or no frame is pushed, the operation
 * returns its failure value (0, none or false) instead. A plug-in never longjmps.
 *
 * Threads: every operation and every callback runs on the viewer's user-interface thread.
 *
 * Rules for changing this interface (read before editing a table):
 *  - A table's version is 0xMMMMmmmm: major in the high 16 bits, minor in the low 16 bits.
 *  - GetTable(name, version) answers a table of the same major version whose minor version is
 *    at least the one asked for; so new slots may only be appended, with the minor bumped.
 *  - A slot's number, arguments, result and meaning never change within a major version;
 *    a change of any of them needs a new major version (and the old table kept beside it).
 *  - Records (setup, hand-shake, colour, word range, view) never change layout; the
 *    static_asserts at the end of this file keep the 64-bit layout fixed.
 *  - FALBRIX_HANDSHAKE_VERSION changes only when PlugInMain or the setup or hand-shake records
 *    change; the viewer refuses a module that answers any other hand-shake version.
 */
#ifndef FALBRIX_VIEWER_SDK_H
#define FALBRIX_VIEWER_SDK_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Versions ---------------------------------------------------------------------------- */

#define FALBRIX_HANDSHAKE_VERSION 0x00020000u
#define FALBRIX_CORE_VERSION 0x00020000u
#define FALBRIX_ACRO_SUPPORT_VERSION 0x00020002u
#define FALBRIX_COS_VERSION 0x00020002u
#define FALBRIX_PD_MODEL_VERSION 0x00020002u
#define FALBRIX_ACRO_VIEW_VERSION 0x00020002u
#define FALBRIX_WIN_VERSION 0x00020003u

/* Table names, for AtomFromString. */
#define FALBRIX_ACRO_SUPPORT_NAME "AcroSupport"
#define FALBRIX_COS_NAME "Cos"
#define FALBRIX_PD_MODEL_NAME "PDModel"
#define FALBRIX_ACRO_VIEW_NAME "AcroView"
#define FALBRIX_WIN_NAME "Win"

/* The file system whose paths may use '\' as well as '/' as separator. */
#define FALBRIX_FILE_SYSTEM_WIN_K "Win_K"

/* The viewer's Help sub-menu that lists the loaded plug-ins. */
#define FALBRIX_ABOUT_EXTENSIONS_MENU "AboutExtensions"

/* Menu positions at or beyond the end (9999 by custom) append after all others. */
#define FALBRIX_MENU_POSITION_LAST 9999

/* ---- Basic types ------------------------------------------------------------------------- */

typedef uint16_t FalbrixBool; /* 0 false, anything else true */
typedef uint16_t FalbrixAtom; /* 0 is no atom */
typedef uint32_t FalbrixVersion;
typedef uint32_t FalbrixExtensionId; /* the viewer's number for one loaded module, never 0 */
typedef int32_t FalbrixFixed;        /* 16.16 fixed point: 0x10000 is 1.0 */

/* Any procedure, as stored in a table slot or handed to CreateCallback. */
typedef void (*FalbrixProc)(void);

/* A callback is the procedure itself; CreateCallback notes which extension it belongs to.
 * A procedure passed where a callback is asked for therefore works the same. */
typedef FalbrixProc FalbrixCallback;

/* A table: function pointers indexed by slot; unused slots are 0. Owned by the viewer, valid
 * until the process ends. */
typedef const FalbrixProc* FalbrixTable;

#define FALBRIX_HANDLE(name)                                                                       \
    struct name##Rec;                                                                              \
    typedef struct name##Rec* name

FALBRIX_HANDLE(FalbrixDocument);      /* a document open in a document window (tab) */
FALBRIX_HANDLE(FalbrixPdfDocument);   /* the PDF file behind a document */
FALBRIX_HANDLE(FalbrixPage);          /* an acquired page of a PDF document */
FALBRIX_HANDLE(FalbrixPageView);      /* the page view of a document window */
FALBRIX_HANDLE(FalbrixMenubar);       /* the viewer's menu bar */
FALBRIX_HANDLE(FalbrixMenu);          /* a menu of the menu bar, or a sub-menu */
FALBRIX_HANDLE(FalbrixMenuItem);      /* an item of a menu */
FALBRIX_HANDLE(FalbrixFileSystem);    /* a named file system */
FALBRIX_HANDLE(FalbrixWordFinder);    /* a PDF document's word extraction */
FALBRIX_HANDLE(FalbrixWord);          /* one word of a word list */
FALBRIX_HANDLE(FalbrixTextSelection); /* words of one page, ready to highlight */

/* A window. In falbrix-viewer a window handle is the address of a top-level QWidget of the same
 * process: GetDocumentWindow answers the document window, and a plug-in registers its own
 * top-level widget with RegisterModelessWindow. The viewer never dereferences a window handle it
 * does not find among its live top-level widgets. */
FALBRIX_HANDLE(FalbrixWindow);

#undef FALBRIX_HANDLE

/* ---- Records ----------------------------------------------------------------------------- */

/* Colour: device gray uses value[0]; device RGB value[0..2]; device CMYK value[0..3].
 * Components are 16.16 fixed point from 0 to 1.0. */
enum FalbrixColorSpace {
    kFalbrixColorSpaceGray = 0,
    kFalbrixColorSpaceRgb = 1,
    kFalbrixColorSpaceCmyk = 2
};

typedef struct FalbrixColor {
    uint16_t space; /* a FalbrixColorSpace */
    uint16_t padding;
    FalbrixFixed value[4];
} FalbrixColor;

/* A run of words in a page's word list: `count` words from index `first` (from 0). */
typedef struct FalbrixWordRange {
    uint16_t first;
    uint16_t count;
} FalbrixWordRange;

/* How a document is shown. Filled completely by GetViewState; the plug-in may keep it as an
 * opaque record and hand it to SetViewState for another document. */
enum FalbrixZoomMode {
    kFalbrixZoomFixed = 0,   /* zoom is the factor */
    kFalbrixZoomFitPage = 1, /* the whole page fits the view */
    kFalbrixZoomFitWidth = 2 /* the page's width fits the view */
};

typedef struct FalbrixViewState {
    uint32_t size;     /* sizeof(FalbrixViewState); SetViewState refuses any other value */
    int32_t zoomMode;  /* a FalbrixZoomMode */
    FalbrixFixed zoom; /* the factor shown, 0x10000 is 100 %; also set for the fit modes */
    int32_t reserved;  /* 0 */
} FalbrixViewState;

/* One exception frame, owned by the plug-in (usually on its stack) from PushExceptionFrame to
 * PopExceptionFrame. The viewer writes `error` before it calls the restore procedure. */
typedef struct FalbrixExceptionFrame {
    int32_t error;    /* a FalbrixError */
    void* clientData; /* the plug-in's, untouched by the viewer */
} FalbrixExceptionFrame;

enum FalbrixError {
    kFalbrixErrorNone = 0,
    kFalbrixErrorBadHandle = 1,   /* a handle that is 0, stale or of another kind */
    kFalbrixErrorBadArgument = 2, /* a page, index, count or record out of range */
    kFalbrixErrorFailed = 3       /* the viewer could not do it (e.g. an unreadable page) */
};

/* Setup record: filled by the viewer, handed to the setup procedure. */
typedef struct FalbrixSetupRecord {
    FalbrixVersion handshakeVersion; /* in: FALBRIX_HANDSHAKE_VERSION */
    FalbrixExtensionId extension;    /* in: this module's extension identity */
    FalbrixTable coreTable;          /* in: the core table (FALBRIX_CORE_VERSION) */
    FalbrixCallback handshake;       /* out: a FalbrixHandshakeProc; 0 refuses the module */
} FalbrixSetupRecord;

/* Hand-shake record: the viewer sets `size` and zeroes the rest; the plug-in writes only the
 * fields it offers. */
typedef struct FalbrixHandshakeRecord {
    uint32_t size;                /* in: sizeof(FalbrixHandshakeRecord) */
    uint16_t reserved;            /* the viewer's */
    FalbrixAtom extensionName;    /* out: the extension's name, listed in "AboutExtensions" */
    FalbrixCallback reservedProc; /* the viewer's; a plug-in leaves it untouched */
    FalbrixCallback registerProc; /* out: a FalbrixLifeCycleProc, or 0 */
    FalbrixCallback initProc;     /* out: a FalbrixLifeCycleProc, or 0 */
    FalbrixCallback unloadProc;   /* out: a FalbrixLifeCycleProc, or 0 */
} FalbrixHandshakeRecord;

/* ---- Procedures the plug-in provides ------------------------------------------------------ */

/* Setup procedure: answers true to be loaded; must write setupRecord->handshake. */
typedef FalbrixBool (*FalbrixSetupProc)(FalbrixVersion version, FalbrixSetupRecord* setupRecord);

/* Hand-shake procedure: answers true to be loaded. */
typedef FalbrixBool (*FalbrixHandshakeProc)(FalbrixVersion version,
                                            FalbrixHandshakeRecord* handshakeRecord);

/* Register, initialise and unload procedures: false from register or initialise refuses the
 * module (its registrations are withdrawn); the unload result is not used. */
typedef FalbrixBool (*FalbrixLifeCycleProc)(void);

/* The module's entry, exported by name. viewerVersion is FALBRIX_HANDSHAKE_VERSION; the module
 * answers the hand-shake version it speaks and its setup procedure. platformData is 0. */
typedef FalbrixBool (*FalbrixPlugInMainProc)(FalbrixVersion viewerVersion,
                                             FalbrixVersion* handshakeVersion,
                                             FalbrixSetupProc* setupProc, void* platformData);

#if defined(__GNUC__)
#define FALBRIX_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define FALBRIX_PLUGIN_EXPORT
#endif
#define FALBRIX_PLUGIN_ENTRY_NAME "PlugInMain"

/* Restore procedure of an exception frame: called with the frame whose error is set. */
typedef void (*FalbrixRestoreProc)(FalbrixExceptionFrame* frame);

/* Notification 0, viewer started: sent once, after the main window is shown. */
#define FALBRIX_NOTIFY_VIEWER_STARTED 0
typedef void (*FalbrixViewerStartedProc)(void* clientData);

/* Notification 8, document closing: sent while the document and its handles are still valid,
 * before it is closed. The procedure may close other documents, not this one again. */
#define FALBRIX_NOTIFY_DOCUMENT_CLOSING 8
typedef void (*FalbrixDocumentClosingProc)(FalbrixDocument document, void* clientData);

/* Execute procedure of a menu item. */
typedef void (*FalbrixExecuteProc)(void* clientData);

/* Page-drawn procedure: called once each time a page view has rendered its current page (page
 * change, zoom, resize, refresh). A highlight made from inside is an overlay and causes no
 * further call. The result is not used (0 by custom). */
typedef int32_t (*FalbrixPageDrawnProc)(FalbrixPageView pageView, void* clientData);

/* ---- Word attributes (GetWordAttributes) ------------------------------------------------- */

#define FALBRIX_WORD_FOLLOWED_BY_SPACE 0x0800u /* a space follows the word on its line */
#define FALBRIX_WORD_LAST_ON_LINE 0x8000u      /* the word ends its line */

/* ---- Core table (FALBRIX_CORE_VERSION) ---------------------------------------------------- */

enum FalbrixCoreSlot {
    kPushExceptionFrameSlot = 2,
    kPopExceptionFrameSlot = 3,
    kAtomFromStringSlot = 5,
    kCreateCallbackSlot = 8,
    kGetTableSlot = 10,
    kFalbrixCoreSlotCount = 11
};

/* Pushes a frame (not owned; both non-0, else the push is ignored). Failures until the matching
 * pop call restore(frame); the frame stays pushed, so the plug-in pops it on every way out.
 * Frames left pushed when a callback returns are dropped. */
typedef void (*PushExceptionFrameProc)(FalbrixExceptionFrame* frame, FalbrixRestoreProc restore);
/* Pops the innermost frame; nothing when none is pushed. */
typedef void (*PopExceptionFrameProc)(void);
/* The atom for a text (the same text always gives the same atom); 0 for a 0 or empty text. */
typedef FalbrixAtom (*AtomFromStringProc)(const char* text);
/* Notes that procedure belongs to the extension and returns it as a callback; 0 for a 0
 * procedure. Fails (bad handle) for an unknown extension. */
typedef FalbrixCallback (*CreateCallbackProc)(FalbrixExtensionId extension, FalbrixProc procedure);
/* The table of that name in a version compatible with the one asked for, or 0. */
typedef FalbrixTable (*GetTableProc)(FalbrixAtom name, FalbrixVersion version);

/* ---- "AcroSupport" (FALBRIX_ACRO_SUPPORT_VERSION) ----------------------------------------- */

enum FalbrixAcroSupportSlot { kFileSystemFromNameSlot = 49, kFalbrixAcroSupportSlotCount = 50 };

/* The file system of that name, or 0. Known: FALBRIX_FILE_SYSTEM_WIN_K. Owned by the viewer. */
typedef FalbrixFileSystem (*FileSystemFromNameProc)(FalbrixAtom name);

/* ---- "Cos" (FALBRIX_COS_VERSION) ---------------------------------------------------------- */

/* Offered so that plug-ins may import it; it has no operations yet. */
enum FalbrixCosSlot { kFalbrixCosSlotCount = 1 };

/* ---- "AcroView" (FALBRIX_ACRO_VIEW_VERSION) ----------------------------------------------- */

enum FalbrixAcroViewSlot {
    kGetActiveDocumentSlot = 12,
    kGetMenubarSlot = 16,
    kRegisterNotificationSlot = 41,
    kUnregisterNotificationSlot = 42,
    kOpenDocumentSlot = 43,
    kCloseDocumentSlot = 47,
    kGetPdfDocumentSlot = 48,
    kGetPageViewSlot = 49,
    kGetDocumentWindowSlot = 50,
    kAdjustNewDocumentSlot = 54,
    kFindMenuSlot = 71,
    kAddMenuSlot = 77,
    kNewMenuSlot = 78,
    kAddMenuItemSlot = 89,
    kNewMenuItemSlot = 90,
    kSetMenuItemExecuteProcSlot = 99,
    kGetPageViewDocumentSlot = 107,
    kGetPageNumberSlot = 112,
    kSetPageViewColorSlot = 114,
    kGoToPageSlot = 117,
    kRefreshPageViewSlot = 127,
    kRegisterPageDrawnProcSlot = 135,
    kUnregisterPageDrawnProcSlot = 136,
    kShowDocumentWindowSlot = 198,
    kHighlightSelectionSlot = 216,
    kGetViewStateSlot = 235,
    kSetViewStateSlot = 236,
    kFalbrixAcroViewSlotCount = 237
};

/* The document of the current tab, or 0 when no document is open. */
typedef FalbrixDocument (*GetActiveDocumentProc)(void);
/* The viewer's menu bar (owned by the viewer); 0 only when the viewer runs without one. */
typedef FalbrixMenubar (*GetMenubarProc)(void);
/* Calls procedure(…, clientData) for notification `number` (FALBRIX_NOTIFY_*), with the
 * procedure's type for that number. A second registration of the same four values is ignored.
 * An unknown number or extension fails. */
typedef void (*RegisterNotificationProc)(int32_t number, FalbrixExtensionId extension,
                                         FalbrixCallback procedure, void* clientData);
/* Withdraws the registration made with the same four values; nothing when there is none. */
typedef void (*UnregisterNotificationProc)(int32_t number, FalbrixExtensionId extension,
                                           FalbrixCallback procedure, void* clientData);
/* Opens the PDF file at path in a new tab and makes it active; path is read in the file
 * system's form (0: plain paths). title is 0 (the tab shows the file name). Returns the document
 * (owned by the viewer until it is closed) or 0 when the file cannot be opened as a PDF. */
typedef FalbrixDocument (*OpenDocumentProc)(const char* path, FalbrixFileSystem fileSystem,
                                            const char* title);
/* Sends notification 8, then closes the document and its tab; every handle reached from it
 * (PDF document, pages, page view, word finder, words, selections) becomes stale. noSave is 1
 * by custom (the viewer never writes files). Safe from inside any callback. Returns true when
 * the document was closed. */
typedef FalbrixBool (*CloseDocumentProc)(FalbrixDocument document, FalbrixBool noSave);
/* The document's PDF document, page view and window; valid while the document is open. */
typedef FalbrixPdfDocument (*GetPdfDocumentProc)(FalbrixDocument document);
typedef FalbrixPageView (*GetPageViewProc)(FalbrixDocument document);
typedef FalbrixWindow (*GetDocumentWindowProc)(FalbrixDocument document);
/* Brings a freshly opened document forward and lays it out as new documents are (flags 0). */
typedef void (*AdjustNewDocumentProc)(FalbrixDocument document, int32_t flags);
/* The menu of that name in the menu bar or, searching sub-menus too, 0 when there is none. */
typedef FalbrixMenu (*FindMenuProc)(FalbrixMenubar menubar, const char* name);
/* Adds the menu to the menu bar at position (from 0; FALBRIX_MENU_POSITION_LAST or beyond the
 * end appends after all others). A menu already in the bar stays where it is. */
typedef void (*AddMenuProc)(FalbrixMenubar menubar, FalbrixMenu menu, int32_t position);
/* A new menu, not yet in the menu bar; title may hold '&' for its mnemonic; name is the unique
 * lookup name. 0 when title or name is 0 or the name is taken. Owned by the viewer. */
typedef FalbrixMenu (*NewMenuProc)(const char* title, const char* name,
                                   FalbrixExtensionId extension);
/* Adds the item to the menu at position (as for AddMenu); an item already there stays. */
typedef void (*AddMenuItemProc)(FalbrixMenu menu, FalbrixMenuItem item, int32_t position);
/* A new menu item. submenu (or 0) opens from it; shortcut (or 0) is a key taken with Ctrl;
 * reserved1..3 are 0. 0 when title or name is 0 or the name is taken. Owned by the viewer. */
typedef FalbrixMenuItem (*NewMenuItemProc)(const char* title, const char* name, FalbrixMenu submenu,
                                           FalbrixBool reserved1, char shortcut, int32_t reserved2,
                                           const void* reserved3, FalbrixExtensionId extension);
/* Sets the FalbrixExecuteProc run when the item is chosen (0 disables the item). */
typedef void (*SetMenuItemExecuteProcProc)(FalbrixMenuItem item, FalbrixCallback procedure,
                                           void* clientData);
/* The document a page view belongs to. */
typedef FalbrixDocument (*GetPageViewDocumentProc)(FalbrixPageView pageView);
/* The zero-based number of the page view's current page (the page mostly in view, or the one
 * last gone to); -1 on failure. */
typedef int32_t (*GetPageNumberProc)(FalbrixPageView pageView);
/* Sets the colour of the page view's highlights (copied); a bad colour space fails. */
typedef void (*SetPageViewColorProc)(FalbrixPageView pageView, const FalbrixColor* color);
/* Scrolls the page view to the zero-based page; its highlights are dropped, and the page-drawn
 * procedures run once the page is rendered. A page out of range fails. */
typedef void (*GoToPageProc)(FalbrixPageView pageView, int32_t page);
/* Redraws the page view (highlights dropped, page-drawn procedures run once drawn). From
 * inside a page-drawn procedure it only repaints. */
typedef void (*RefreshPageViewProc)(FalbrixPageView pageView);
/* Adds a FalbrixPageDrawnProc for every page view; the same procedure twice is ignored. */
typedef void (*RegisterPageDrawnProcProc)(FalbrixCallback procedure, void* clientData);
/* Withdraws the procedure; nothing when it is not registered. */
typedef void (*UnregisterPageDrawnProcProc)(FalbrixCallback procedure);
/* Makes the document window the current tab and raises the main window. */
typedef void (*ShowDocumentWindowProc)(FalbrixWindow window);
/* Draws the selection's word boxes over its page in the page view's colour, translucent so the
 * words stay readable; stays until the view next renders anew. Does not cause page-drawn. */
typedef void (*HighlightSelectionProc)(FalbrixPageView pageView, FalbrixTextSelection selection);
/* Writes the document's view state into *state (all fields). */
typedef void (*GetViewStateProc)(FalbrixDocument document, FalbrixViewState* state);
/* Shows the document with that view state; fails for a record GetViewState did not fill. */
typedef void (*SetViewStateProc)(FalbrixDocument document, const FalbrixViewState* state);

/* ---- "PDModel" (FALBRIX_PD_MODEL_VERSION) ------------------------------------------------- */

enum FalbrixPdModelSlot {
    kGetPageCountSlot = 83,
    kAcquirePageSlot = 84,
    kGetWordFinderSlot = 99,
    kGetNthWordSlot = 101,
    kReleasePageSlot = 138,
    kCreateWordSelectionSlot = 227,
    kAcquireWordListSlot = 231,
    kReleaseWordListSlot = 233,
    kGetWordTextSlot = 237,
    kGetWordAttributesSlot = 238,
    kFalbrixPdModelSlotCount = 239
};

/* The number of pages. */
typedef int32_t (*GetPageCountProc)(FalbrixPdfDocument pdfDocument);
/* Acquires the zero-based page; each acquire needs one ReleasePage. Out of range fails. */
typedef FalbrixPage (*AcquirePageProc)(FalbrixPdfDocument pdfDocument, int32_t page);
/* The PDF document's word finder (flags 0), the same one on every call, owned by the viewer
 * until the document closes. A page without text has no words. */
typedef FalbrixWordFinder (*GetWordFinderProc)(FalbrixPdfDocument pdfDocument, int32_t flags);
/* Word `index` (from 0) of the list last acquired; the list stays readable after
 * ReleaseWordList until another page's list is acquired. Out of range fails. */
typedef FalbrixWord (*GetNthWordProc)(FalbrixWordFinder wordFinder, int32_t index);
/* Releases one acquire of the page; at the last one the page's selections become stale. */
typedef void (*ReleasePageProc)(FalbrixPage page);
/* A selection of the page's words (ranges into the page's word list, copied; count from 0). Owned
 * by the viewer; valid until the page is released for the last time. A range past the last word
 * fails. */
typedef FalbrixTextSelection (*CreateWordSelectionProc)(FalbrixPage page,
                                                        const FalbrixWordRange* ranges,
                                                        int32_t count);
/* Builds the zero-based page's word list in reading order and answers it: *words (or 0) gets
 * the viewer-owned array of *count words; positionOrder and readingOrder are 0 (their outputs
 * are not offered). Out of range fails. */
typedef void (*AcquireWordListProc)(FalbrixWordFinder wordFinder, int32_t page, FalbrixWord** words,
                                    FalbrixWord** positionOrder, FalbrixWord** readingOrder,
                                    int32_t* count);
/* Ends the use of the page's word list (see GetNthWord). */
typedef void (*ReleaseWordListProc)(FalbrixWordFinder wordFinder, int32_t page);
/* Copies the word's Windows-1252 text (ligatures decomposed, characters the code page lacks
 * as byte 0x01, which no query treats as a wildcard or blank) into buffer, truncated to bufferSize
 * - 1 bytes and NUL-terminated. Returns true. */
typedef FalbrixBool (*GetWordTextProc)(FalbrixWord word, char* buffer, int32_t bufferSize);
/* The word's FALBRIX_WORD_* bits. */
typedef uint16_t (*GetWordAttributesProc)(FalbrixWord word);

/* ---- "Win" (FALBRIX_WIN_VERSION) ---------------------------------------------------------- */

enum FalbrixWinSlot {
    kRegisterModelessWindowSlot = 1,
    kUnregisterModelessWindowSlot = 2,
    kGetViewerWindowSlot = 3, /* since 0x00020003, an operation of falbrix-viewer's own */
    kFalbrixWinSlotCount = 4
};

/* Lists the plug-in's top-level window in the Window menu (the viewer keeps no ownership and
 * forgets it when it is destroyed). An unknown window fails. */
typedef void (*RegisterModelessWindowProc)(FalbrixWindow window);
/* Withdraws it; nothing when it is not registered (also for a destroyed window). */
typedef void (*UnregisterModelessWindowProc)(FalbrixWindow window);
/* The viewer's main window, whose address is its window handle (a QWidget of the viewer's Qt,
 * which the viewer owns): a plug-in's top-level windows made transient for it stay above it on
 * the desktop. 0 while the viewer has no main window. */
typedef FalbrixWindow (*GetViewerWindowProc)(void);

/* ---- Calling a slot ----------------------------------------------------------------------- */

/* FALBRIX_CALL(acroView, GetActiveDocument)() calls slot kGetActiveDocumentSlot as a
 * GetActiveDocumentProc. */
#define FALBRIX_CALL(table, Name) ((Name##Proc)((table)[k##Name##Slot]))

/* ---- Filling a slot (for viewers) --------------------------------------------------------- */

/* FALBRIX_OFFER(table, GetActiveDocument); puts the procedure named GetActiveDocument into slot
 * kGetActiveDocumentSlot of table (an array of FalbrixProc), checked against the slot's
 * typedef first: in C++ a procedure of another type does not compile (C only warns). */
#define FALBRIX_OFFER(table, Name)                                                                 \
    do {                                                                                           \
        Name##Proc const falbrixOffered = &(Name);                                                 \
        (table)[k##Name##Slot] = (FalbrixProc)falbrixOffered;                                      \
    } while (0)

#ifdef __cplusplus
} /* extern "C" */
#endif

/* ---- Layout checks (64-bit) --------------------------------------------------------------- */

#ifdef __cplusplus
#define FALBRIX_STATIC_ASSERT static_assert
#else
#define FALBRIX_STATIC_ASSERT _Static_assert
#endif

FALBRIX_STATIC_ASSERT(sizeof(void*) == 8, "the interface is laid out for 64-bit");
FALBRIX_STATIC_ASSERT(sizeof(FalbrixColor) == 20, "colour record is 20 bytes");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixColor, value) == 4, "colour components at offset 4");
FALBRIX_STATIC_ASSERT(sizeof(FalbrixWordRange) == 4, "word range is 4 bytes");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixWordRange, count) == 2, "word count at offset 2");
FALBRIX_STATIC_ASSERT(sizeof(FalbrixViewState) == 16, "view record is 16 bytes");
FALBRIX_STATIC_ASSERT(sizeof(FalbrixExceptionFrame) == 16, "exception frame is 16 bytes");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixSetupRecord, extension) == 4, "setup: identity at 4");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixSetupRecord, coreTable) == 8, "setup: core table at 8");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixSetupRecord, handshake) == 16, "setup: hand-shake at 16");
FALBRIX_STATIC_ASSERT(sizeof(FalbrixSetupRecord) == 24, "setup record is 24 bytes");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixHandshakeRecord, extensionName) == 6,
                      "hand-shake: name atom at 6");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixHandshakeRecord, reservedProc) == 8,
                      "hand-shake: reserved slot at 8");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixHandshakeRecord, registerProc) == 16,
                      "hand-shake: register at 16");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixHandshakeRecord, initProc) == 24,
                      "hand-shake: initialise at 24");
FALBRIX_STATIC_ASSERT(offsetof(FalbrixHandshakeRecord, unloadProc) == 32,
                      "hand-shake: unload at 32");
FALBRIX_STATIC_ASSERT(sizeof(FalbrixHandshakeRecord) == 40, "hand-shake record is 40 bytes");

#undef FALBRIX_STATIC_ASSERT

#endif /* FALBRIX_VIEWER_SDK_H */
