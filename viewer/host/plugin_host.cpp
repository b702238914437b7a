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

PluginHost::PluginHost(ViewerShell& shell) : shell_(shell) {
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
    const size_t depth = frames_.depth();
    const FalbrixExtensionId previous = callingExtension_;
    callingExtension_ = id;
    try {
        call();
    } catch (const std::exception& error) {
        qWarning("falbrix-viewer: %s of a plug-in let an exception escape: %s", what, error.what());
    } catch (...) {
        qWarning("falbrix-viewer: %s of a plug-in let an exception escape", what);
    }
    frames_.truncate(depth);
    callingExtension_ = previous;
}

// ---- Modules ------------------------------------------------------------------------------

const Extension& PluginHost::loadModule(const QString& path) {
    Extension& added = extensions_.emplace_back();
    added.id = static_cast<FalbrixExtensionId>(extensions_.size());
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
        for (Extension& module : extensions_) {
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
    for (Extension& module : extensions_) {
        module.started = module.loaded;
    }
}

void PluginHost::notifyViewerStarted() {
    const std::vector<Notification> registered = notifications_;
    for (const Notification& notification : registered) {
        if (notification.number == FALBRIX_NOTIFY_VIEWER_STARTED) {
            auto procedure = reinterpret_cast<FalbrixViewerStartedProc>(notification.procedure);
            callInto(notification.extension, "viewer-started notification",
                     [&] { procedure(notification.clientData); });
        }
    }
}

void PluginHost::unloadModules() {
    for (auto module = extensions_.rbegin(); module != extensions_.rend(); ++module) {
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
    return id != 0 && id <= extensions_.size() && extensions_[id - 1].library;
}

FalbrixCallback PluginHost::noteCallback(FalbrixExtensionId id, FalbrixProc procedure) {
    if (procedure) {
        callbacks_[procedure] = id;
    }
    return procedure;
}

FalbrixExtensionId PluginHost::ownerOf(FalbrixProc procedure) const {
    const auto found = callbacks_.find(procedure);
    return found != callbacks_.end() ? found->second : callingExtension_;
}

void PluginHost::withdrawRegistrations(FalbrixExtensionId id) {
    notifications_.erase(std::remove_if(notifications_.begin(), notifications_.end(),
                                        [id](const Notification& n) { return n.extension == id; }),
                         notifications_.end());
    pageDrawnProcs_.erase(std::remove_if(pageDrawnProcs_.begin(), pageDrawnProcs_.end(),
                                         [id](const PageDrawn& p) { return p.owner == id; }),
                          pageDrawnProcs_.end());
    for (auto item = menuItems_.begin(); item != menuItems_.end();) {
        if (item->second.extension == id) {
            delete item->second.action.data();
            item = menuItems_.erase(item);
        } else {
            ++item;
        }
    }
    for (auto callback = callbacks_.begin(); callback != callbacks_.end();) {
        callback = callback->second == id ? callbacks_.erase(callback) : std::next(callback);
    }
}

// ---- Atoms and tables ---------------------------------------------------------------------

FalbrixAtom PluginHost::atom(const char* text) {
    if (!text || !*text) {
        return 0;
    }
    const auto found = std::find(atoms_.begin(), atoms_.end(), text);
    if (found != atoms_.end()) {
        return static_cast<FalbrixAtom>(found - atoms_.begin() + 1);
    }
    if (atoms_.size() >= 0xFFFF) {
        return 0;
    }
    atoms_.emplace_back(text);
    return static_cast<FalbrixAtom>(atoms_.size());
}

const std::string* PluginHost::atomText(FalbrixAtom atom) const {
    if (atom == 0 || atom > atoms_.size()) {
        return nullptr;
    }
    return &atoms_[atom - 1u];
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
    app::DocumentWindow* window = shell_.addDocument(path);
    if (!window) {
        return nullptr;
    }
    auto added = std::make_unique<Document>();
    added->handle = toHandle<FalbrixDocument>(nextHandle());
    added->pdfHandle = toHandle<FalbrixPdfDocument>(nextHandle());
    added->pageViewHandle = toHandle<FalbrixPageView>(nextHandle());
    added->wordFinderHandle = toHandle<FalbrixWordFinder>(nextHandle());
    added->window = window;
    wordFinders_[added->wordFinderHandle].document = added.get();
    QObject::connect(window->pageView(), &view::PageView::currentPageDrawn, window,
                     [this, window] { pageDrawn(window); });
    documents_.push_back(std::move(added));
    return documents_.back()->handle;
}

bool PluginHost::closeDocument(FalbrixDocument handle) {
    const auto found = std::find_if(documents_.begin(), documents_.end(),
                                    [handle](const auto& d) { return d->handle == handle; });
    if (found == documents_.end() || (*found)->closing) {
        return false;
    }
    Document& closing = **found;
    closing.closing = true;
    const std::vector<Notification> registered = notifications_;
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
    shell_.removeDocument(window);
    return true;
}

bool PluginHost::closeWindow(app::DocumentWindow* window) {
    for (const auto& document : documents_) {
        if (document->window == window) {
            return closeDocument(document->handle);
        }
    }
    return false;
}

void PluginHost::closeAllDocuments() {
    while (!documents_.empty()) {
        if (!closeDocument(documents_.back()->handle)) {
            forgetDocument(*documents_.back());
        }
    }
}

void PluginHost::forgetDocument(Document& document) {
    const Document* gone = &document;
    for (auto page = pages_.begin(); page != pages_.end();) {
        if (page->second.document == gone) {
            for (auto selection = selections_.begin(); selection != selections_.end();) {
                selection = selection->second.page == page->first ? selections_.erase(selection)
                                                                  : std::next(selection);
            }
            page = pages_.erase(page);
        } else {
            ++page;
        }
    }
    const auto finder = wordFinders_.find(document.wordFinderHandle);
    if (finder != wordFinders_.end()) {
        dropWordList(finder->second);
        wordFinders_.erase(finder);
    }
    documents_.erase(std::find_if(documents_.begin(), documents_.end(),
                                  [gone](const auto& d) { return d.get() == gone; }));
}

PluginHost::Document* PluginHost::document(FalbrixDocument handle, const char* operation) {
    for (const auto& open : documents_) {
        if (open->handle == handle && handle) {
            return open.get();
        }
    }
    frames_.fail(kFalbrixErrorBadHandle, operation, "no such document");
    return nullptr;
}

PluginHost::Document* PluginHost::documentOfPdf(FalbrixPdfDocument handle, const char* operation) {
    for (const auto& open : documents_) {
        if (open->pdfHandle == handle && handle) {
            return open.get();
        }
    }
    frames_.fail(kFalbrixErrorBadHandle, operation, "no such PDF document");
    return nullptr;
}

PluginHost::Document* PluginHost::documentOfPageView(FalbrixPageView handle,
                                                     const char* operation) {
    for (const auto& open : documents_) {
        if (open->pageViewHandle == handle && handle) {
            return open.get();
        }
    }
    frames_.fail(kFalbrixErrorBadHandle, operation, "no such page view");
    return nullptr;
}

PluginHost::Document* PluginHost::documentOfWindow(FalbrixWindow handle, const char* operation) {
    for (const auto& open : documents_) {
        if (reinterpret_cast<FalbrixWindow>(static_cast<QWidget*>(open->window)) == handle &&
            handle) {
            return open.get();
        }
    }
    frames_.fail(kFalbrixErrorBadHandle, operation, "no such document window");
    return nullptr;
}

PluginHost::Document* PluginHost::activeDocument() {
    app::DocumentWindow* current = shell_.currentDocument();
    for (const auto& open : documents_) {
        if (open->window == current && current && !open->closing) {
            return open.get();
        }
    }
    return nullptr;
}

void PluginHost::pageDrawn(app::DocumentWindow* window) {
    const auto isOpen = [this, window] {
        return std::any_of(documents_.begin(), documents_.end(),
                           [window](const auto& d) { return d->window == window && !d->closing; });
    };
    const std::vector<PageDrawn> registered = pageDrawnProcs_;
    for (const PageDrawn& drawn : registered) {
        const bool stillRegistered =
            std::any_of(pageDrawnProcs_.begin(), pageDrawnProcs_.end(),
                        [&](const PageDrawn& p) { return p.procedure == drawn.procedure; });
        // A procedure before this one may have closed the document.
        if (!stillRegistered || !isOpen()) {
            continue;
        }
        FalbrixPageView view = nullptr;
        for (const auto& open : documents_) {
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
    for (auto& [handle, acquired] : pages_) {
        if (acquired.document == &document && acquired.page == pageNumber) {
            ++acquired.acquired;
            return handle;
        }
    }
    const auto handle = toHandle<FalbrixPage>(nextHandle());
    pages_[handle] = Page{&document, pageNumber, 1};
    return handle;
}

PluginHost::Page* PluginHost::page(FalbrixPage handle, const char* operation) {
    const auto found = pages_.find(handle);
    if (found == pages_.end()) {
        frames_.fail(kFalbrixErrorBadHandle, operation, "no such page");
        return nullptr;
    }
    return &found->second;
}

void PluginHost::releasePage(FalbrixPage handle) {
    Page* released = page(handle, "ReleasePage");
    if (!released || --released->acquired > 0) {
        return;
    }
    for (auto selection = selections_.begin(); selection != selections_.end();) {
        selection =
            selection->second.page == handle ? selections_.erase(selection) : std::next(selection);
    }
    pages_.erase(handle);
}

PluginHost::WordFinder* PluginHost::wordFinder(FalbrixWordFinder handle, const char* operation) {
    const auto found = wordFinders_.find(handle);
    if (found == wordFinders_.end()) {
        frames_.fail(kFalbrixErrorBadHandle, operation, "no such word finder");
        return nullptr;
    }
    return &found->second;
}

void PluginHost::dropWordList(WordFinder& finder) {
    for (FalbrixWord handle : finder.wordHandles) {
        words_.erase(handle);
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
        words_[handle] = {finderHandle, index};
    }
}

const HostWord* PluginHost::word(FalbrixWord handle, const char* operation) {
    const auto found = words_.find(handle);
    if (found == words_.end()) {
        frames_.fail(kFalbrixErrorBadHandle, operation, "no such word");
        return nullptr;
    }
    const WordFinder& finder = wordFinders_.at(found->second.first);
    return &finder.words.at(found->second.second);
}

FalbrixTextSelection PluginHost::addSelection(TextSelection selection) {
    const auto handle = toHandle<FalbrixTextSelection>(nextHandle());
    selections_[handle] = std::move(selection);
    return handle;
}

PluginHost::TextSelection* PluginHost::selection(FalbrixTextSelection handle,
                                                 const char* operation) {
    const auto found = selections_.find(handle);
    if (found == selections_.end()) {
        frames_.fail(kFalbrixErrorBadHandle, operation, "no such text selection");
        return nullptr;
    }
    return &found->second;
}

// ---- Menus --------------------------------------------------------------------------------

FalbrixMenubar PluginHost::menubarHandle() const {
    // One menu bar for the life of the viewer: a fixed value below the counted handles.
    return shell_.viewerMenuBar() ? toHandle<FalbrixMenubar>(0x100) : nullptr;
}

bool PluginHost::isMenubar(FalbrixMenubar handle, const char* operation) {
    if (!handle || handle != menubarHandle()) {
        frames_.fail(kFalbrixErrorBadHandle, operation, "no such menu bar");
        return false;
    }
    return true;
}

FalbrixMenu PluginHost::findMenu(const QString& name) {
    QMenu* found = findMenuIn(shell_.viewerMenuBar()->actions(), name);
    if (!found) {
        return nullptr;
    }
    for (const auto& [handle, known] : menus_) {
        if (known == found) {
            return handle;
        }
    }
    const auto handle = toHandle<FalbrixMenu>(nextHandle());
    menus_[handle] = found;
    return handle;
}

bool PluginHost::nameTaken(const QString& name) const {
    if (findMenuIn(shell_.viewerMenuBar()->actions(), name)) {
        return true;
    }
    for (const auto& [handle, known] : menus_) {
        if (known && known->objectName() == name) {
            return true;
        }
    }
    for (const auto& [handle, item] : menuItems_) {
        if (item.action && item.action->objectName() == name) {
            return true;
        }
    }
    return false;
}

FalbrixMenu PluginHost::newMenu(const QString& title, const QString& name, FalbrixExtensionId) {
    auto* created = new QMenu(title, shell_.viewerMenuBar());
    created->setObjectName(name);
    const auto handle = toHandle<FalbrixMenu>(nextHandle());
    menus_[handle] = created;
    return handle;
}

QMenu* PluginHost::menu(FalbrixMenu handle, const char* operation) {
    const auto found = menus_.find(handle);
    if (found == menus_.end() || !found->second) {
        frames_.fail(kFalbrixErrorBadHandle, operation, "no such menu");
        return nullptr;
    }
    return found->second;
}

FalbrixMenuItem PluginHost::newMenuItem(const QString& title, const QString& name, QMenu* submenu,
                                        char shortcut, FalbrixExtensionId owner) {
    auto* action = new QAction(title, shell_.viewerMenuBar());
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
    menuItems_[handle] = MenuItem{action, owner};
    QObject::connect(action, &QAction::triggered, action, [this, handle] {
        const auto found = menuItems_.find(handle);
        if (found == menuItems_.end() || !found->second.execute) {
            return;
        }
        const MenuItem item = found->second;
        callInto(item.extension, "menu item's execute procedure",
                 [&] { item.execute(item.clientData); });
    });
    return handle;
}

PluginHost::MenuItem* PluginHost::menuItem(FalbrixMenuItem handle, const char* operation) {
    const auto found = menuItems_.find(handle);
    if (found == menuItems_.end() || !found->second.action) {
        frames_.fail(kFalbrixErrorBadHandle, operation, "no such menu item");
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
    for (const auto& [handle, backslashes] : fileSystems_) {
        if (backslashes) {
            return handle;
        }
    }
    const auto handle = toHandle<FalbrixFileSystem>(nextHandle());
    fileSystems_[handle] = true;
    return handle;
}

bool PluginHost::pathIn(FalbrixFileSystem fileSystem, const char* text, QString& path) {
    path = cp1252ToQString(text);
    if (!fileSystem) {
        return true;
    }
    const auto found = fileSystems_.find(fileSystem);
    if (found == fileSystems_.end()) {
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
        frames_.fail(kFalbrixErrorBadArgument, "RegisterNotification", "unknown notification");
        return false;
    }
    if (!knowsExtension(id) || !procedure) {
        frames_.fail(kFalbrixErrorBadHandle, "RegisterNotification",
                     "unknown extension or no procedure");
        return false;
    }
    const bool known =
        std::any_of(notifications_.begin(), notifications_.end(), [&](const auto& n) {
            return n.number == number && n.extension == id && n.procedure == procedure &&
                   n.clientData == clientData;
        });
    if (!known) {
        notifications_.push_back({number, id, procedure, clientData});
    }
    return true;
}

void PluginHost::removeNotification(int32_t number, FalbrixExtensionId id,
                                    FalbrixCallback procedure, void* clientData) {
    notifications_.erase(std::remove_if(notifications_.begin(), notifications_.end(),
                                        [&](const Notification& n) {
                                            return n.number == number && n.extension == id &&
                                                   n.procedure == procedure &&
                                                   n.clientData == clientData;
                                        }),
                         notifications_.end());
}

void PluginHost::addPageDrawnProc(FalbrixCallback procedure, void* clientData) {
    if (!procedure) {
        frames_.fail(kFalbrixErrorBadArgument, "RegisterPageDrawnProc", "no procedure");
        return;
    }
    auto drawn = reinterpret_cast<FalbrixPageDrawnProc>(procedure);
    if (std::none_of(pageDrawnProcs_.begin(), pageDrawnProcs_.end(),
                     [drawn](const PageDrawn& p) { return p.procedure == drawn; })) {
        pageDrawnProcs_.push_back({drawn, clientData, ownerOf(procedure)});
    }
}

void PluginHost::removePageDrawnProc(FalbrixCallback procedure) {
    auto drawn = reinterpret_cast<FalbrixPageDrawnProc>(procedure);
    pageDrawnProcs_.erase(
        std::remove_if(pageDrawnProcs_.begin(), pageDrawnProcs_.end(),
                       [drawn](const PageDrawn& p) { return p.procedure == drawn; }),
        pageDrawnProcs_.end());
}

bool PluginHost::addModelessWindow(FalbrixWindow window) {
    // Compared by address first: an unknown handle is never dereferenced.
    const QWidgetList live = QApplication::topLevelWidgets();
    const auto found = std::find_if(live.begin(), live.end(), [window](QWidget* widget) {
        return reinterpret_cast<FalbrixWindow>(widget) == window;
    });
    if (!window || found == live.end()) {
        frames_.fail(kFalbrixErrorBadHandle, "RegisterModelessWindow", "no such top-level window");
        return false;
    }
    removeModelessWindow(window);
    modelessWindows_.emplace_back(*found);
    shell_.modelessWindowsChanged();
    return true;
}

void PluginHost::removeModelessWindow(FalbrixWindow window) {
    modelessWindows_.erase(std::remove_if(modelessWindows_.begin(), modelessWindows_.end(),
                                          [window](const QPointer<QWidget>& widget) {
                                              return !widget || reinterpret_cast<FalbrixWindow>(
                                                                    widget.data()) == window;
                                          }),
                           modelessWindows_.end());
    shell_.modelessWindowsChanged();
}

std::vector<QWidget*> PluginHost::modelessWindows() const {
    std::vector<QWidget*> live;
    for (const QPointer<QWidget>& widget : modelessWindows_) {
        if (widget) {
            live.push_back(widget);
        }
    }
    return live;
}

} // namespace falbrix::host
