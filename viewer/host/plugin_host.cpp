#include "plugin_host.h"

#include "app/document_window.h"
#include "qt_codepage.h"
#include "tables.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <dlfcn.h>
#include <exception>

namespace falbrix::host {

namespace {

PluginHost* theHost = nullptr;

template <class Handle> Handle toHandle(uintptr_t value) {
    return reinterpret_cast<Handle>(value);
}

QString hex(FalbrixVersion version) {
    return QStringLiteral("0x%1").arg(version, 8, 16, QLatin1Char('0'));
}

QMenu* findMenuIn(const QList<QAction*>& actions, const QString& name) {
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            if (menu->objectName() == name) {
                return menu;
            }
            if (QMenu* inner = findMenuIn(menu->actions(), name)) {
                return inner;
            }
        }
    }
    return nullptr;
}

} // namespace

PluginHost::PluginHost(ViewerShell& shell) : m_shell(shell) {
    Q_ASSERT(!theHost);
    theHost = this;
}

PluginHost::~PluginHost() {
    theHost = nullptr;
}

PluginHost& PluginHost::instance() {
    Q_ASSERT(theHost);
    return *theHost;
}

template <class Call>
void PluginHost::callInto(FalbrixExtensionId id, const char* what, Call&& call) {
    const size_t depth = m_frames.depth();
    const FalbrixExtensionId previous = m_callingExtension;
    m_callingExtension = id;
    try {
        call();
    } catch (const std::exception& error) {
        qWarning("falbrix-viewer: %s of a plug-in let an exception escape: %s", what, error.what());
    } catch (...) {
        qWarning("falbrix-viewer: %s of a plug-in let an exception escape", what);
    }
    m_frames.truncate(depth);
    m_callingExtension = previous;
}

// ---- Modules ------------------------------------------------------------------------------

const Extension& PluginHost::loadModule(const QString& path) {
    Extension& added = m_extensions.emplace_back();
    added.id = static_cast<FalbrixExtensionId>(m_extensions.size());
    added.path = path;
    added.loaded = runHandshake(added);
    return added;
}

bool PluginHost::runHandshake(Extension& module) {
    module.library = dlopen(module.path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module.library) {
        module.refusal =
            QStringLiteral("cannot be loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
        return false;
    }
    auto entry =
        reinterpret_cast<FalbrixPlugInMainProc>(dlsym(module.library, FALBRIX_PLUGIN_ENTRY_NAME));
    if (!entry) {
        refuse(module, QStringLiteral("exports no PlugInMain"));
        return false;
    }
    QString failure;
    bool finished = false;
    callInto(module.id, "hand-shake", [&] {
        FalbrixVersion version = 0;
        FalbrixSetupProc setup = nullptr;
        if (!entry(FALBRIX_HANDSHAKE_VERSION, &version, &setup, nullptr)) {
            failure = QStringLiteral("PlugInMain answered false");
            return;
        }
        if (version != FALBRIX_HANDSHAKE_VERSION) {
            failure = QStringLiteral("speaks hand-shake version %1, the viewer speaks %2")
                          .arg(hex(version), hex(FALBRIX_HANDSHAKE_VERSION));
            return;
        }
        if (!setup) {
            failure = QStringLiteral("PlugInMain gave no setup procedure");
            return;
        }
        FalbrixSetupRecord setupRecord{FALBRIX_HANDSHAKE_VERSION, module.id, coreTable(), nullptr};
        if (!setup(FALBRIX_HANDSHAKE_VERSION, &setupRecord)) {
            failure = QStringLiteral("setup procedure answered false");
            return;
        }
        auto handshake = reinterpret_cast<FalbrixHandshakeProc>(setupRecord.handshake);
        if (!handshake) {
            failure = QStringLiteral("setup procedure gave no hand-shake procedure");
            return;
        }
        FalbrixHandshakeRecord record{};
        record.size = sizeof(record);
        if (!handshake(FALBRIX_HANDSHAKE_VERSION, &record)) {
            failure = QStringLiteral("hand-shake procedure answered false");
            return;
        }
        if (const std::string* name = atomText(record.extensionName)) {
            module.name = *name;
        }
        module.registerProc = reinterpret_cast<FalbrixLifeCycleProc>(record.registerProc);
        module.initProc = reinterpret_cast<FalbrixLifeCycleProc>(record.initProc);
        module.unloadProc = reinterpret_cast<FalbrixLifeCycleProc>(record.unloadProc);
        finished = true;
    });
    if (!finished && failure.isEmpty()) {
        failure = QStringLiteral("hand-shake ended by an exception");
    }
    if (!failure.isEmpty()) {
        refuse(module, failure);
        return false;
    }
    return true;
}

void PluginHost::refuse(Extension& module, const QString& reason) {
    module.refusal = reason;
    module.loaded = false;
    withdrawRegistrations(module.id);
    if (module.library) {
        dlclose(module.library);
        module.library = nullptr;
    }
}

void PluginHost::startModules() {
    const auto runStep = [this](const char* step, FalbrixLifeCycleProc Extension::*proc,
                                const QString& refusal) {
        for (Extension& module : m_extensions) {
            if (!module.loaded || !(module.*proc)) {
                continue;
            }
            bool answered = false;
            callInto(module.id, step, [&] { answered = (module.*proc)() != 0; });
            if (!answered) {
                refuse(module, refusal);
            }
        }
    };
    runStep("register procedure", &Extension::registerProc,
            QStringLiteral("register procedure answered false"));
    runStep("initialise procedure", &Extension::initProc,
            QStringLiteral("initialise procedure answered false"));
    for (Extension& module : m_extensions) {
        module.started = module.loaded;
    }
}

void PluginHost::notifyViewerStarted() {
    const std::vector<Notification> registered = m_notifications;
    for (const Notification& notification : registered) {
        if (notification.number == FALBRIX_NOTIFY_VIEWER_STARTED) {
            auto procedure = reinterpret_cast<FalbrixViewerStartedProc>(notification.procedure);
            callInto(notification.extension, "viewer-started notification",
                     [&] { procedure(notification.clientData); });
        }
    }
}

void PluginHost::unloadModules() {
    for (auto module = m_extensions.rbegin(); module != m_extensions.rend(); ++module) {
        if (!module->started) {
            continue;
        }
        if (module->unloadProc) {
            callInto(module->id, "unload procedure", [&] { module->unloadProc(); });
        }
        withdrawRegistrations(module->id);
        module->started = false;
        // The library stays mapped: widgets and statics of the module may outlive this call.
    }
}

bool PluginHost::knowsExtension(FalbrixExtensionId id) const {
    return id != 0 && id <= m_extensions.size() && m_extensions[id - 1].library;
}

FalbrixCallback PluginHost::noteCallback(FalbrixExtensionId id, FalbrixProc procedure) {
    if (procedure) {
        m_callbacks[procedure] = id;
    }
    return procedure;
}

FalbrixExtensionId PluginHost::ownerOf(FalbrixProc procedure) const {
    const auto found = m_callbacks.find(procedure);
    return found != m_callbacks.end() ? found->second : m_callingExtension;
}

void PluginHost::withdrawRegistrations(FalbrixExtensionId id) {
    m_notifications.erase(std::remove_if(m_notifications.begin(), m_notifications.end(),
                                         [id](const Notification& n) { return n.extension == id; }),
                          m_notifications.end());
    m_pageDrawnProcs.erase(std::remove_if(m_pageDrawnProcs.begin(), m_pageDrawnProcs.end(),
                                          [id](const PageDrawn& p) { return p.owner == id; }),
                           m_pageDrawnProcs.end());
    for (auto item = m_menuItems.begin(); item != m_menuItems.end();) {
        if (item->second.extension == id) {
            delete item->second.action.data();
            item = m_menuItems.erase(item);
        } else {
            ++item;
        }
    }
    for (auto callback = m_callbacks.begin(); callback != m_callbacks.end();) {
        callback = callback->second == id ? m_callbacks.erase(callback) : std::next(callback);
    }
}

// ---- Atoms and tables ---------------------------------------------------------------------

FalbrixAtom PluginHost::atom(const char* text) {
    if (!text || !*text) {
        return 0;
    }
    const auto found = std::find(m_atoms.begin(), m_atoms.end(), text);
    if (found != m_atoms.end()) {
        return static_cast<FalbrixAtom>(found - m_atoms.begin() + 1);
    }
    if (m_atoms.size() >= 0xFFFF) {
        return 0;
    }
    m_atoms.emplace_back(text);
    return static_cast<FalbrixAtom>(m_atoms.size());
}

const std::string* PluginHost::atomText(FalbrixAtom atom) const {
    if (atom == 0 || atom > m_atoms.size()) {
        return nullptr;
    }
    return &m_atoms[atom - 1u];
}

FalbrixTable PluginHost::table(FalbrixAtom name, FalbrixVersion version) const {
    struct Offered {
        const char* name;
        FalbrixVersion version;
        FalbrixTable (*table)();
    };
    static const Offered offered[] = {
        {FALBRIX_ACRO_SUPPORT_NAME, FALBRIX_ACRO_SUPPORT_VERSION, acroSupportTable},
        {FALBRIX_COS_NAME, FALBRIX_COS_VERSION, cosTable},
        {FALBRIX_PD_MODEL_NAME, FALBRIX_PD_MODEL_VERSION, pdModelTable},
        {FALBRIX_ACRO_VIEW_NAME, FALBRIX_ACRO_VIEW_VERSION, acroViewTable},
        {FALBRIX_WIN_NAME, FALBRIX_WIN_VERSION, winTable},
    };
    const std::string* text = atomText(name);
    if (!text) {
        return nullptr;
    }
    for (const Offered& candidate : offered) {
        // Same major version; a newer minor only appended slots.
        if (*text == candidate.name && (version >> 16) == (candidate.version >> 16) &&
            (version & 0xFFFF) <= (candidate.version & 0xFFFF)) {
            return candidate.table();
        }
    }
    return nullptr;
}

// ---- Documents ----------------------------------------------------------------------------

FalbrixDocument PluginHost::openDocument(const QString& path) {
    app::DocumentWindow* window = m_shell.addDocument(path);
    if (!window) {
        return nullptr;
    }
    auto added = std::make_unique<Document>();
    added->handle = toHandle<FalbrixDocument>(nextHandle());
    added->pdfHandle = toHandle<FalbrixPdfDocument>(nextHandle());
    added->pageViewHandle = toHandle<FalbrixPageView>(nextHandle());
    added->wordFinderHandle = toHandle<FalbrixWordFinder>(nextHandle());
    added->window = window;
    m_wordFinders[added->wordFinderHandle].document = added.get();
    QObject::connect(window->pageView(), &view::PageView::currentPageDrawn, window,
                     [this, window] { pageDrawn(window); });
    m_documents.push_back(std::move(added));
    return m_documents.back()->handle;
}

bool PluginHost::closeDocument(FalbrixDocument handle) {
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [handle](const auto& d) { return d->handle == handle; });
    if (found == m_documents.end() || (*found)->closing) {
        return false;
    }
    Document& closing = **found;
    closing.closing = true;
    const std::vector<Notification> registered = m_notifications;
    for (const Notification& notification : registered) {
        if (notification.number != FALBRIX_NOTIFY_DOCUMENT_CLOSING) {
            continue;
        }
        auto procedure = reinterpret_cast<FalbrixDocumentClosingProc>(notification.procedure);
        callInto(notification.extension, "document-closing notification",
                 [&] { procedure(handle, notification.clientData); });
    }
    app::DocumentWindow* window = closing.window;
    forgetDocument(closing);
    m_shell.removeDocument(window);
    return true;
}

bool PluginHost::closeWindow(app::DocumentWindow* window) {
    for (const auto& document : m_documents) {
        if (document->window == window) {
            return closeDocument(document->handle);
        }
    }
    return false;
}

void PluginHost::closeAllDocuments() {
    while (!m_documents.empty()) {
        if (!closeDocument(m_documents.back()->handle)) {
            forgetDocument(*m_documents.back());
        }
    }
}

void PluginHost::forgetDocument(Document& document) {
    const Document* gone = &document;
    for (auto page = m_pages.begin(); page != m_pages.end();) {
        if (page->second.document == gone) {
            for (auto selection = m_selections.begin(); selection != m_selections.end();) {
                selection = selection->second.page == page->first ? m_selections.erase(selection)
                                                                  : std::next(selection);
            }
            page = m_pages.erase(page);
        } else {
            ++page;
        }
    }
    const auto finder = m_wordFinders.find(document.wordFinderHandle);
    if (finder != m_wordFinders.end()) {
        dropWordList(finder->second);
        m_wordFinders.erase(finder);
    }
    m_documents.erase(std::find_if(m_documents.begin(), m_documents.end(),
                                   [gone](const auto& d) { return d.get() == gone; }));
}

PluginHost::Document* PluginHost::document(FalbrixDocument handle, const char* operation) {
    for (const auto& open : m_documents) {
        if (open->handle == handle && handle) {
            return open.get();
        }
    }
    m_frames.fail(kFalbrixErrorBadHandle, operation, "no such document");
    return nullptr;
}

PluginHost::Document* PluginHost::documentOfPdf(FalbrixPdfDocument handle, const char* operation) {
    for (const auto& open : m_documents) {
        if (open->pdfHandle == handle && handle) {
            return open.get();
        }
    }
    m_frames.fail(kFalbrixErrorBadHandle, operation, "no such PDF document");
    return nullptr;
}

PluginHost::Document* PluginHost::documentOfPageView(FalbrixPageView handle,
                                                     const char* operation) {
    for (const auto& open : m_documents) {
        if (open->pageViewHandle == handle && handle) {
            return open.get();
        }
    }
    m_frames.fail(kFalbrixErrorBadHandle, operation, "no such page view");
    return nullptr;
}

PluginHost::Document* PluginHost::documentOfWindow(FalbrixWindow handle, const char* operation) {
    for (const auto& open : m_documents) {
        if (reinterpret_cast<FalbrixWindow>(static_cast<QWidget*>(open->window)) == handle &&
            handle) {
            return open.get();
        }
    }
    m_frames.fail(kFalbrixErrorBadHandle, operation, "no such document window");
    return nullptr;
}

PluginHost::Document* PluginHost::activeDocument() {
    app::DocumentWindow* current = m_shell.currentDocument();
    for (const auto& open : m_documents) {
        if (open->window == current && current && !open->closing) {
            return open.get();
        }
    }
    return nullptr;
}

void PluginHost::pageDrawn(app::DocumentWindow* window) {
    const auto isOpen = [this, window] {
        return std::any_of(m_documents.begin(), m_documents.end(),
                           [window](const auto& d) { return d->window == window && !d->closing; });
    };
    const std::vector<PageDrawn> registered = m_pageDrawnProcs;
    for (const PageDrawn& drawn : registered) {
        const bool stillRegistered =
            std::any_of(m_pageDrawnProcs.begin(), m_pageDrawnProcs.end(),
                        [&](const PageDrawn& p) { return p.procedure == drawn.procedure; });
        // A procedure before this one may have closed the document.
        if (!stillRegistered || !isOpen()) {
            continue;
        }
        FalbrixPageView view = nullptr;
        for (const auto& open : m_documents) {
            if (open->window == window) {
                view = open->pageViewHandle;
            }
        }
        callInto(drawn.owner, "page-drawn procedure",
                 [&] { drawn.procedure(view, drawn.clientData); });
    }
}

// ---- Pages, words and selections ----------------------------------------------------------

FalbrixPage PluginHost::acquirePage(Document& document, int pageNumber) {
    for (auto& [handle, acquired] : m_pages) {
        if (acquired.document == &document && acquired.page == pageNumber) {
            ++acquired.acquired;
            return handle;
        }
    }
    const auto handle = toHandle<FalbrixPage>(nextHandle());
    m_pages[handle] = Page{&document, pageNumber, 1};
    return handle;
}

PluginHost::Page* PluginHost::page(FalbrixPage handle, const char* operation) {
    const auto found = m_pages.find(handle);
    if (found == m_pages.end()) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such page");
        return nullptr;
    }
    return &found->second;
}

void PluginHost::releasePage(FalbrixPage handle) {
    Page* released = page(handle, "ReleasePage");
    if (!released || --released->acquired > 0) {
        return;
    }
    for (auto selection = m_selections.begin(); selection != m_selections.end();) {
        selection =
            selection->second.page == handle ? m_selections.erase(selection) : std::next(selection);
    }
    m_pages.erase(handle);
}

PluginHost::WordFinder* PluginHost::wordFinder(FalbrixWordFinder handle, const char* operation) {
    const auto found = m_wordFinders.find(handle);
    if (found == m_wordFinders.end()) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such word finder");
        return nullptr;
    }
    return &found->second;
}

void PluginHost::dropWordList(WordFinder& finder) {
    for (FalbrixWord handle : finder.wordHandles) {
        m_words.erase(handle);
    }
    finder.wordHandles.clear();
    finder.words.clear();
    finder.page = -1;
}

void PluginHost::fillWordList(WordFinder& finder, int pageNumber) {
    if (finder.page == pageNumber) {
        return;
    }
    dropWordList(finder);
    finder.words = finder.document->window->words(pageNumber);
    finder.page = pageNumber;
    const FalbrixWordFinder finderHandle = finder.document->wordFinderHandle;
    for (size_t index = 0; index < finder.words.size(); ++index) {
        const auto handle = toHandle<FalbrixWord>(nextHandle());
        finder.wordHandles.push_back(handle);
        m_words[handle] = {finderHandle, index};
    }
}

const HostWord* PluginHost::word(FalbrixWord handle, const char* operation) {
    const auto found = m_words.find(handle);
    if (found == m_words.end()) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such word");
        return nullptr;
    }
    const WordFinder& finder = m_wordFinders.at(found->second.first);
    return &finder.words.at(found->second.second);
}

FalbrixTextSelection PluginHost::addSelection(TextSelection selection) {
    const auto handle = toHandle<FalbrixTextSelection>(nextHandle());
    m_selections[handle] = std::move(selection);
    return handle;
}

PluginHost::TextSelection* PluginHost::selection(FalbrixTextSelection handle,
                                                 const char* operation) {
    const auto found = m_selections.find(handle);
    if (found == m_selections.end()) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such text selection");
        return nullptr;
    }
    return &found->second;
}

// ---- Menus --------------------------------------------------------------------------------

FalbrixMenubar PluginHost::menubarHandle() const {
    // One menu bar for the life of the viewer: a fixed value below the counted handles.
    return m_shell.viewerMenuBar() ? toHandle<FalbrixMenubar>(0x100) : nullptr;
}

bool PluginHost::isMenubar(FalbrixMenubar handle, const char* operation) {
    if (!handle || handle != menubarHandle()) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such menu bar");
        return false;
    }
    return true;
}

FalbrixMenu PluginHost::findMenu(const QString& name) {
    QMenu* found = findMenuIn(m_shell.viewerMenuBar()->actions(), name);
    if (!found) {
        return nullptr;
    }
    for (const auto& [handle, known] : m_menus) {
        if (known == found) {
            return handle;
        }
    }
    const auto handle = toHandle<FalbrixMenu>(nextHandle());
    m_menus[handle] = found;
    return handle;
}

bool PluginHost::nameTaken(const QString& name) const {
    if (findMenuIn(m_shell.viewerMenuBar()->actions(), name)) {
        return true;
    }
    for (const auto& [handle, known] : m_menus) {
        if (known && known->objectName() == name) {
            return true;
        }
    }
    for (const auto& [handle, item] : m_menuItems) {
        if (item.action && item.action->objectName() == name) {
            return true;
        }
    }
    return false;
}

FalbrixMenu PluginHost::newMenu(const QString& title, const QString& name, FalbrixExtensionId) {
    auto* created = new QMenu(title, m_shell.viewerMenuBar());
    created->setObjectName(name);
    const auto handle = toHandle<FalbrixMenu>(nextHandle());
    m_menus[handle] = created;
    return handle;
}

QMenu* PluginHost::menu(FalbrixMenu handle, const char* operation) {
    const auto found = m_menus.find(handle);
    if (found == m_menus.end() || !found->second) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such menu");
        return nullptr;
    }
    return found->second;
}

FalbrixMenuItem PluginHost::newMenuItem(const QString& title, const QString& name, QMenu* submenu,
                                        char shortcut, FalbrixExtensionId owner) {
    auto* action = new QAction(title, m_shell.viewerMenuBar());
    action->setObjectName(name);
    action->setEnabled(submenu != nullptr);
    if (submenu) {
        action->setMenu(submenu);
    }
    if (shortcut) {
        action->setShortcut(
            QKeySequence(Qt::CTRL | QChar::fromLatin1(shortcut).toUpper().unicode()));
    }
    const auto handle = toHandle<FalbrixMenuItem>(nextHandle());
    m_menuItems[handle] = MenuItem{action, owner};
    QObject::connect(action, &QAction::triggered, action, [this, handle] {
        const auto found = m_menuItems.find(handle);
        if (found == m_menuItems.end() || !found->second.execute) {
            return;
        }
        const MenuItem item = found->second;
        callInto(item.extension, "menu item's execute procedure",
                 [&] { item.execute(item.clientData); });
    });
    return handle;
}

PluginHost::MenuItem* PluginHost::menuItem(FalbrixMenuItem handle, const char* operation) {
    const auto found = m_menuItems.find(handle);
    if (found == m_menuItems.end() || !found->second.action) {
        m_frames.fail(kFalbrixErrorBadHandle, operation, "no such menu item");
        return nullptr;
    }
    return &found->second;
}

// ---- File systems -------------------------------------------------------------------------

FalbrixFileSystem PluginHost::fileSystem(FalbrixAtom name) {
    const std::string* text = atomText(name);
    if (!text || *text != FALBRIX_FILE_SYSTEM_WIN_K) {
        return nullptr;
    }
    for (const auto& [handle, backslashes] : m_fileSystems) {
        if (backslashes) {
            return handle;
        }
    }
    const auto handle = toHandle<FalbrixFileSystem>(nextHandle());
    m_fileSystems[handle] = true;
    return handle;
}

bool PluginHost::pathIn(FalbrixFileSystem fileSystem, const char* text, QString& path) {
    path = cp1252ToQString(text);
    if (!fileSystem) {
        return true;
    }
    const auto found = m_fileSystems.find(fileSystem);
    if (found == m_fileSystems.end()) {
        return false;
    }
    // Only the separators change; the rest of the text names the file as given.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return true;
}

// ---- Registrations ------------------------------------------------------------------------

bool PluginHost::addNotification(int32_t number, FalbrixExtensionId id, FalbrixCallback procedure,
                                 void* clientData) {
    if (number != FALBRIX_NOTIFY_VIEWER_STARTED && number != FALBRIX_NOTIFY_DOCUMENT_CLOSING) {
        m_frames.fail(kFalbrixErrorBadArgument, "RegisterNotification", "unknown notification");
        return false;
    }
    if (!knowsExtension(id) || !procedure) {
        m_frames.fail(kFalbrixErrorBadHandle, "RegisterNotification",
                      "unknown extension or no procedure");
        return false;
    }
    const bool known =
        std::any_of(m_notifications.begin(), m_notifications.end(), [&](const auto& n) {
            return n.number == number && n.extension == id && n.procedure == procedure &&
                   n.clientData == clientData;
        });
    if (!known) {
        m_notifications.push_back({number, id, procedure, clientData});
    }
    return true;
}

void PluginHost::removeNotification(int32_t number, FalbrixExtensionId id,
                                    FalbrixCallback procedure, void* clientData) {
    m_notifications.erase(std::remove_if(m_notifications.begin(), m_notifications.end(),
                                         [&](const Notification& n) {
                                             return n.number == number && n.extension == id &&
                                                    n.procedure == procedure &&
                                                    n.clientData == clientData;
                                         }),
                          m_notifications.end());
}

void PluginHost::addPageDrawnProc(FalbrixCallback procedure, void* clientData) {
    if (!procedure) {
        m_frames.fail(kFalbrixErrorBadArgument, "RegisterPageDrawnProc", "no procedure");
        return;
    }
    auto drawn = reinterpret_cast<FalbrixPageDrawnProc>(procedure);
    if (std::none_of(m_pageDrawnProcs.begin(), m_pageDrawnProcs.end(),
                     [drawn](const PageDrawn& p) { return p.procedure == drawn; })) {
        m_pageDrawnProcs.push_back({drawn, clientData, ownerOf(procedure)});
    }
}

void PluginHost::removePageDrawnProc(FalbrixCallback procedure) {
    auto drawn = reinterpret_cast<FalbrixPageDrawnProc>(procedure);
    m_pageDrawnProcs.erase(
        std::remove_if(m_pageDrawnProcs.begin(), m_pageDrawnProcs.end(),
                       [drawn](const PageDrawn& p) { return p.procedure == drawn; }),
        m_pageDrawnProcs.end());
}

bool PluginHost::addModelessWindow(FalbrixWindow window) {
    // Compared by address first: an unknown handle is never dereferenced.
    const QWidgetList live = QApplication::topLevelWidgets();
    const auto found = std::find_if(live.begin(), live.end(), [window](QWidget* widget) {
        return reinterpret_cast<FalbrixWindow>(widget) == window;
    });
    if (!window || found == live.end()) {
        m_frames.fail(kFalbrixErrorBadHandle, "RegisterModelessWindow", "no such top-level window");
        return false;
    }
    removeModelessWindow(window);
    m_modelessWindows.emplace_back(*found);
    m_shell.modelessWindowsChanged();
    return true;
}

void PluginHost::removeModelessWindow(FalbrixWindow window) {
    m_modelessWindows.erase(std::remove_if(m_modelessWindows.begin(), m_modelessWindows.end(),
                                           [window](const QPointer<QWidget>& widget) {
                                               return !widget || reinterpret_cast<FalbrixWindow>(
                                                                     widget.data()) == window;
                                           }),
                            m_modelessWindows.end());
    m_shell.modelessWindowsChanged();
}

std::vector<QWidget*> PluginHost::modelessWindows() const {
    std::vector<QWidget*> live;
    for (const QPointer<QWidget>& widget : m_modelessWindows) {
        if (widget) {
            live.push_back(widget);
        }
    }
    return live;
}

} // namespace falbrix::host
