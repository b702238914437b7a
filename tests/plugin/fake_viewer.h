// A scripted viewer built from the viewer interface header alone: it offers the tables in
// switchable versions, keeps documents, menus and registrations as plain records, logs every
// operation the plug-in calls, and fails chosen operations through the exception frames.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace falbrix::testing {

struct FakeWord {
    std::string text; // Windows-1252
    uint16_t attributes = 0;
};

// What the viewer reads from a PDF file: pages and, per page, its word list.
struct FakeFile {
    int32_t pageCount = 1;
    std::vector<std::vector<FakeWord>> words; // by page; missing pages have no words
    bool textLayer = true;                    // false: no word finder
};

struct FakeHighlight {
    std::string path; // of the document
    int32_t page;
    std::vector<FalbrixWordRange> ranges;
    FalbrixColor color;
};

class FakeViewer {
public:
    FakeViewer();
    ~FakeViewer();
    FakeViewer(const FakeViewer&) = delete;
    FakeViewer& operator=(const FakeViewer&) = delete;

    // ---- Script
    // The versions GetTable grants for a name (each also answers requests of a lower minor).
    void offer(const std::string& tableName, std::vector<FalbrixVersion> versions);
    // From the afterCalls+1-th call on, every call of the operation fails.
    void failOperation(const std::string& operation, int afterCalls = 0);
    void stopFailing(const std::string& operation) { m_failAfter.erase(operation); }
    // Leaves a slot of a table ("core", "AcroView", ...) empty.
    void clearSlot(const std::string& tableName, int slot);
    FalbrixTable coreTable() { return m_tables["core"].data(); }
    // The file a path names (with '/' separators); others cannot be opened.
    void addFile(const std::string& path, FakeFile file);
    bool hasMenubar = true;
    bool hasAboutExtensionsMenu = true;
    bool refuseNewMenu = false;
    bool refuseNewMenuItem = false;
    // A folder the viewer changes into while it builds a menu, as some viewers do.
    std::optional<std::string> changeDirectoryOnNewMenu;

    // ---- Loading as the viewer does: PlugInMain, setup, hand-shake, register, initialise.
    // The reason of a refusal, or empty when the plug-in is loaded.
    std::string load(FalbrixVersion viewerVersion = FALBRIX_HANDSHAKE_VERSION);
    void unload();

    // ---- User actions
    FalbrixDocument openByUser(const std::string& path);
    void closeByUser(FalbrixDocument document);
    void bringToFront(FalbrixDocument document);
    // Runs the execute procedure of the item with that name; false without one.
    bool choose(const std::string& itemName);
    void sendViewerStarted();
    // The active document's page view has rendered its page.
    void drawPage();

    // ---- What the plug-in did
    std::vector<std::string> calls; // "Name" or "Name argument..."
    int callCount(const std::string& name) const;
    std::vector<std::string> callsNamed(const std::string& name) const;
    std::vector<FakeHighlight> highlights;
    FalbrixExtensionId extension() const { return kExtension; }
    FalbrixAtom atom(const std::string& text);
    std::string atomText(FalbrixAtom atom) const;
    FalbrixHandshakeRecord handshakeRecord{};

    struct Document {
        FalbrixDocument handle;
        std::string path;
        FakeFile file;
        int32_t currentPage = 0;
        FalbrixViewState viewState{};
        int32_t setViewStates = 0;
    };
    // Tab order, the active document last.
    std::vector<Document> documents;
    Document* documentOf(FalbrixDocument handle);
    FalbrixDocument activeDocument() const;
    std::string activePath() const;

    struct Menu {
        std::string title;
        std::string name;
        bool inMenubar = false;
        std::vector<std::string> items; // item names in order
    };
    std::vector<Menu> menus;
    const Menu* menuNamed(const std::string& name) const;
    struct MenuItem {
        std::string title;
        std::string name;
        FalbrixExecuteProc execute = nullptr;
    };
    std::vector<MenuItem> menuItems;

    struct Notification {
        int32_t number;
        FalbrixExtensionId extension;
        FalbrixCallback procedure;
        void* clientData;
    };
    std::vector<Notification> notifications;
    std::vector<FalbrixPageDrawnProc> pageDrawnProcs;
    std::vector<FalbrixWindow> modelessWindows;
    // What GetViewerWindow answers: the address of a widget of the test's, or none.
    FalbrixWindow viewerWindow = nullptr;
    int32_t acquiredPages() const { return m_acquiredPages; }
    size_t pushedFrames() const { return m_frames.size(); }
    int32_t maximumFrameDepth() const { return m_maximumFrameDepth; }

    // ---- For the table procedures
    static FakeViewer& current();
    // Logs the call; true when it is to fail, after the innermost frame's restore procedure
    // (which may throw past the caller) has run.
    bool enter(const std::string& name, const std::string& arguments = {});
    // A failure of the operation being run (a bad handle or argument).
    void fail(int32_t error);
    void pushFrame(FalbrixExceptionFrame* frame, FalbrixRestoreProc restore);
    void popFrame();
    FalbrixTable table(FalbrixAtom name, FalbrixVersion version);
    FalbrixCallback createCallback(FalbrixExtensionId extension, FalbrixProc procedure);
    FalbrixFileSystem fileSystem(FalbrixAtom name);
    FalbrixDocument openDocument(const char* path, FalbrixFileSystem fileSystem);
    FalbrixBool closeDocument(FalbrixDocument document);
    Document* documentOfPdf(FalbrixPdfDocument pdf);
    Document* documentOfPageView(FalbrixPageView pageView);
    Document* documentOfWindow(FalbrixWindow window);
    Document* documentOfFinder(FalbrixWordFinder finder);
    const FakeWord* word(FalbrixWord word);
    FalbrixPage acquirePage(FalbrixPdfDocument pdf, int32_t page);
    void releasePage(FalbrixPage page);
    void acquireWordList(FalbrixWordFinder finder, int32_t page, int32_t* count);
    FalbrixWord nthWord(FalbrixWordFinder finder, int32_t index);
    FalbrixTextSelection createSelection(FalbrixPage page, const FalbrixWordRange* ranges,
                                         int32_t count);
    void highlight(FalbrixPageView pageView, FalbrixTextSelection selection);
    void setColor(FalbrixPageView pageView, const FalbrixColor* color);
    FalbrixMenu findMenu(FalbrixMenubar menubar, const char* name);
    FalbrixMenu newMenu(const char* title, const char* name);
    void addMenu(FalbrixMenubar menubar, FalbrixMenu menu);
    FalbrixMenuItem newMenuItem(const char* title, const char* name);
    MenuItem* menuItem(FalbrixMenuItem item);
    void addMenuItem(FalbrixMenu menu, FalbrixMenuItem item);

    static constexpr FalbrixExtensionId kExtension = 7;
    FalbrixMenubar menubarHandle() const;

private:
    struct Frame {
        FalbrixExceptionFrame* frame;
        FalbrixRestoreProc restore;
    };
    struct Page {
        FalbrixDocument document;
        int32_t page;
    };
    struct Selection {
        FalbrixDocument document;
        int32_t page;
        std::vector<FalbrixWordRange> ranges;
    };
    struct WordList {
        int32_t page = -1;
        std::vector<FalbrixWord> handles;
    };

    template <class Callback> void callPlugin(Callback&& callback);
    std::string tableName(FalbrixAtom atom) const;
    void removeDocument(FalbrixDocument document);

    std::map<std::string, std::vector<FalbrixVersion>> m_offered;
    std::map<std::string, std::vector<FalbrixProc>> m_tables;
    std::map<std::string, int> m_failAfter;
    std::map<std::string, int> m_callsSoFar;
    std::map<std::string, FakeFile> m_files;
    std::vector<std::string> m_atoms;
    std::set<FalbrixProc> m_callbacks;
    std::vector<Frame> m_frames;
    int32_t m_maximumFrameDepth = 0;
    uintptr_t m_nextHandle = 0x1000;
    std::map<FalbrixPage, Page> m_pages;
    int32_t m_acquiredPages = 0;
    std::map<FalbrixDocument, WordList> m_wordLists;
    std::map<FalbrixWord, std::pair<FalbrixDocument, size_t>> m_words;
    std::map<FalbrixTextSelection, Selection> m_selections;
    std::map<FalbrixDocument, FalbrixColor> m_colors;
    FalbrixFileSystem m_winK;
    FalbrixLifeCycleProc m_unloadProc = nullptr;
};

} // namespace falbrix::testing
