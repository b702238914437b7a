/*
 * Keeps the atoms, function tables and open documents that plug-ins reach, and carries control
 * back into plug-in code. A plug-in's name becomes an atom, a table is looked up by atom and
 * version, and the table procedures return to the one host through instance(). Menu items, closing
 * notifications and page-drawn procedures all go out through callInto(). Such a call can re-enter
 * the host, so a document is marked as closing before plug-ins hear of it, and is looked up anew
 * before each page-drawn call.
 */
#include "viewer/host/plugin_host.h"

#include "viewer/host/tables.h"

#include <algorithm>
#include <exception>

namespace falbrix::host {

namespace {

PluginHost* theHost = nullptr;

} // namespace

// Members are built in the order the header declares them: m_frames and m_handleCounter have to
// precede the handles, menus and registrations that receive them. The lambdas hold this host's
// address, which stays right because a PluginHost can be neither copied nor moved.
PluginHost::PluginHost(ViewerShell& shell)
    : m_shell(shell), m_handles(m_frames, m_handleCounter),
      m_menus(shell, m_frames, m_handleCounter,
              [this](const MenuRegistry::MenuItem& item) {
                  callInto(item.extension, "menu item's execute procedure",
                           [&] { item.execute(item.clientData); });
              }),
      m_registrations(shell, m_frames,
                      [this](FalbrixExtensionId id) { return knowsExtension(id); }) {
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

void PluginHost::callInto(FalbrixExtensionId id, const char* what,
                          const std::function<void()>& call) {
    // Calls can nest. If extension 3 sets off a call into extension 5, m_callingExtension is 3
    // again once the inner call ends, and only frames pushed above the depth noted here are
    // dropped.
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
    // Both catch blocks swallow the exception, so the state is restored whether the call returned
    // or threw.
    m_frames.truncate(depth);
    m_callingExtension = previous;
}

// ---- Atoms and tables ---------------------------------------------------------------------

FalbrixAtom PluginHost::atom(const char* text) {
    if (!text || !*text) {
        return 0;
    }
    // Equal texts share one atom. The first text stored gets atom 1, which leaves 0 free to mean
    // no atom.
    const auto found = std::find(m_atoms.begin(), m_atoms.end(), text);
    if (found != m_atoms.end()) {
        return static_cast<FalbrixAtom>(found - m_atoms.begin() + 1);
    }
    // With 65535 texts stored the highest atom is 0xFFFF, the last that fits in 16 bits. From then
    // on a new text gets 0, while known ones are still found above.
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
    // The pointer leads into m_atoms, so a later atom() call that grows the vector can invalidate
    // it; use it before adding atoms.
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
    // An offered version of 0x00020003 answers requests for 0x00020000 up to 0x00020003, but
    // neither 0x00020004 nor 0x00010003.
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
    ShellDocument* shown = m_shell.addDocument(path);
    if (!shown) {
        return nullptr;
    }
    shown->setPageDrawnHandler([this, shown] { pageDrawn(shown); });
    return m_handles.addDocument(*shown).handle;
}

bool PluginHost::closeDocument(FalbrixDocument handle) {
    const auto& open = m_handles.documents();
    const auto found = std::find_if(open.begin(), open.end(),
                                    [handle](const auto& d) { return d->handle == handle; });
    if (found == open.end() || (*found)->closing) {
        return false;
    }
    HandleRegistry::Document& closing = **found;
    // Set before any procedure runs: a plug-in that closes the same document from its notification
    // gets false instead of starting a second round of notifications.
    closing.closing = true;
    for (const Registrations::Notification& notification :
         m_registrations.notifications(FALBRIX_NOTIFY_DOCUMENT_CLOSING)) {
        auto procedure = reinterpret_cast<FalbrixDocumentClosingProc>(notification.procedure);
        callInto(notification.extension, "document-closing notification",
                 [&] { procedure(handle, notification.clientData); });
    }
    // The shell's pointer is taken out first, because the entry that holds it is given up before
    // the shell removes the document.
    ShellDocument* shown = closing.shown;
    m_handles.forgetDocument(closing);
    m_shell.removeDocument(shown);
    return true;
}

bool PluginHost::closeWindow(ShellDocument* shown) {
    HandleRegistry::Document* document = m_handles.documentShowing(shown);
    return document && closeDocument(document->handle);
}

void PluginHost::closeAllDocuments() {
    // The list is read afresh on each turn, since the notifications sent by closeDocument() may
    // open or close other documents.
    while (!m_handles.documents().empty()) {
        HandleRegistry::Document& newest = *m_handles.documents().back();
        if (!closeDocument(newest.handle)) {
            m_handles.forgetDocument(newest);
        }
    }
}

HandleRegistry::Document* PluginHost::activeDocument() {
    HandleRegistry::Document* current = m_handles.documentShowing(m_shell.currentDocument());
    return current && !current->closing ? current : nullptr;
}

void PluginHost::pageDrawn(ShellDocument* shown) {
    for (const Registrations::PageDrawn& drawn : m_registrations.pageDrawnProcs()) {
        const HandleRegistry::Document* document = m_handles.documentShowing(shown);
        // A procedure before this one may have closed the document, or withdrawn this one.
        if (!m_registrations.hasPageDrawnProc(drawn.procedure) || !document || document->closing) {
            continue;
        }
        const FalbrixPageView view = document->pageViewHandle;
        callInto(drawn.owner, "page-drawn procedure",
                 [&] { drawn.procedure(view, drawn.clientData); });
    }
}

} // namespace falbrix::host
