// The viewer's side of the plug-in interface: loaded modules, the objects plug-ins hold handles
// to, their registrations, and the calls into them.
#pragma once

#include "exception_frames.h"
#include "falbrix_viewer_sdk.h"
#include "host_words.h"
#include "viewer_shell.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace falbrix::host {

// One module found in a plug-in folder.
struct Extension {
    FalbrixExtensionId id = 0;
    QString path;
    void* library = nullptr;
    std::string name;     // from the hand-shake, may be empty
    bool loaded = false;  // through the hand-shake (and, once started, initialised)
    bool started = false; // initialised, so its unload procedure runs at exit
    QString refusal;      // why the module is not loaded
    FalbrixLifeCycleProc registerProc = nullptr;
    FalbrixLifeCycleProc initProc = nullptr;
    FalbrixLifeCycleProc unloadProc = nullptr;
};

class PluginHost {
public:
    // The one host while it lives; the table procedures reach it through instance().
    explicit PluginHost(ViewerShell& shell);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;
    static PluginHost& instance();

    // ---- Modules
    // Runs PlugInMain, the setup and the hand-shake; a refused module is unloaded again.
    const Extension& loadModule(const QString& path);
    // Register, then initialise, every module through its hand-shake.
    void startModules();
    void notifyViewerStarted();
    // Unload procedures, newest module first; the libraries stay mapped until the process ends.
    void unloadModules();
    const std::vector<Extension>& extensions() const { return m_extensions; }

    // ---- Documents (also used by the viewer's own menus)
    FalbrixDocument openDocument(const QString& path);
    // Notification 8, then the tab goes. False when the document is not open or closing.
    bool closeDocument(FalbrixDocument document);
    bool closeWindow(app::DocumentWindow* window);
    void closeAllDocuments();

    // ---- For the table procedures. Each lookup fails (through the frames) and answers
    // nullptr for a handle it does not know.
    struct Document {
        FalbrixDocument handle;
        FalbrixPdfDocument pdfHandle;
        FalbrixPageView pageViewHandle;
        FalbrixWordFinder wordFinderHandle;
        app::DocumentWindow* window;
        bool closing = false;
    };
    struct Page {
        Document* document;
        int page;
        int acquired;
    };
    struct WordFinder {
        Document* document;
        int page = -1; // of the list last acquired
        std::vector<HostWord> words;
        std::vector<FalbrixWord> wordHandles;
    };
    struct TextSelection {
        FalbrixPage page;
        std::vector<QRectF> boxes;
    };
    struct MenuItem {
        QPointer<QAction> action;
        FalbrixExtensionId extension;
        FalbrixExecuteProc execute = nullptr;
        void* clientData = nullptr;
    };

    ExceptionFrames& frames() { return m_frames; }
    ViewerShell& shell() { return m_shell; }
    FalbrixAtom atom(const char* text);
    const std::string* atomText(FalbrixAtom atom) const;
    FalbrixTable table(FalbrixAtom name, FalbrixVersion version) const;
    bool knowsExtension(FalbrixExtensionId id) const;
    FalbrixCallback noteCallback(FalbrixExtensionId id, FalbrixProc procedure);

    Document* document(FalbrixDocument handle, const char* operation);
    Document* documentOfPdf(FalbrixPdfDocument handle, const char* operation);
    Document* documentOfPageView(FalbrixPageView handle, const char* operation);
    Document* documentOfWindow(FalbrixWindow handle, const char* operation);
    Document* activeDocument();
    FalbrixPage acquirePage(Document& document, int page);
    Page* page(FalbrixPage handle, const char* operation);
    void releasePage(FalbrixPage handle);
    WordFinder* wordFinder(FalbrixWordFinder handle, const char* operation);
    void fillWordList(WordFinder& finder, int page);
    const HostWord* word(FalbrixWord handle, const char* operation);
    FalbrixTextSelection addSelection(TextSelection selection);
    TextSelection* selection(FalbrixTextSelection handle, const char* operation);

    FalbrixMenubar menubarHandle() const;
    bool isMenubar(FalbrixMenubar handle, const char* operation);
    FalbrixMenu findMenu(const QString& name);
    FalbrixMenu newMenu(const QString& title, const QString& name, FalbrixExtensionId owner);
    QMenu* menu(FalbrixMenu handle, const char* operation);
    FalbrixMenuItem newMenuItem(const QString& title, const QString& name, QMenu* submenu,
                                char shortcut, FalbrixExtensionId owner);
    MenuItem* menuItem(FalbrixMenuItem handle, const char* operation);
    bool nameTaken(const QString& name) const;

    FalbrixFileSystem fileSystem(FalbrixAtom name);
    // The path a file system's text names; false for an unknown file system.
    bool pathIn(FalbrixFileSystem fileSystem, const char* text, QString& path);

    // Notifications 0 and 8, page-drawn procedures and modeless windows.
    bool addNotification(int32_t number, FalbrixExtensionId id, FalbrixCallback procedure,
                         void* clientData);
    void removeNotification(int32_t number, FalbrixExtensionId id, FalbrixCallback procedure,
                            void* clientData);
    void addPageDrawnProc(FalbrixCallback procedure, void* clientData);
    void removePageDrawnProc(FalbrixCallback procedure);
    bool addModelessWindow(FalbrixWindow window);
    void removeModelessWindow(FalbrixWindow window);
    std::vector<QWidget*> modelessWindows() const;

private:
    struct Notification {
        int32_t number;
        FalbrixExtensionId extension;
        FalbrixCallback procedure;
        void* clientData;
    };
    struct PageDrawn {
        FalbrixPageDrawnProc procedure;
        void* clientData;
        FalbrixExtensionId owner;
    };

    template <class Call> void callInto(FalbrixExtensionId id, const char* what, Call&& call);
    uintptr_t nextHandle() { return m_nextHandle++; }
    FalbrixExtensionId ownerOf(FalbrixProc procedure) const;
    bool runHandshake(Extension& extension);
    void refuse(Extension& extension, const QString& reason);
    void withdrawRegistrations(FalbrixExtensionId id);
    void pageDrawn(app::DocumentWindow* window);
    void forgetDocument(Document& document);
    void dropWordList(WordFinder& finder);

    ViewerShell& m_shell;
    ExceptionFrames m_frames;
    uintptr_t m_nextHandle = 0x1000;
    FalbrixExtensionId m_callingExtension = 0;
    std::vector<Extension> m_extensions;
    std::vector<std::string> m_atoms; // atom n is m_atoms[n - 1]
    std::map<FalbrixProc, FalbrixExtensionId> m_callbacks;
    std::vector<std::unique_ptr<Document>> m_documents;
    std::map<FalbrixPage, Page> m_pages;
    std::map<FalbrixWordFinder, WordFinder> m_wordFinders;
    std::map<FalbrixWord, std::pair<FalbrixWordFinder, size_t>> m_words;
    std::map<FalbrixTextSelection, TextSelection> m_selections;
    std::map<FalbrixMenu, QPointer<QMenu>> m_menus;
    std::map<FalbrixMenuItem, MenuItem> m_menuItems;
    std::map<FalbrixFileSystem, bool> m_fileSystems; // handle -> takes '\' separators
    std::vector<Notification> m_notifications;
    std::vector<PageDrawn> m_pageDrawnProcs;
    std::vector<QPointer<QWidget>> m_modelessWindows;
};

} // namespace falbrix::host
