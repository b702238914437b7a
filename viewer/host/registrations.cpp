/*
 * Keeps the lists of what plug-ins asked the viewer to call or show, and which extension stands
 * behind each entry. Callbacks are noted first, so that a page-drawn procedure registered later
 * can be put down to the extension that made it. The host takes copies of the lists and calls the
 * procedures itself; nothing here calls into a plug-in. Refused arguments are reported through the
 * shared m_frames, and changes to the modeless windows are announced to the shell. withdraw()
 * clears an extension's entries by the owner recorded with them.
 */
#include "viewer/host/registrations.h"

#include "viewer/host/viewer_shell.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace falbrix::host {

Registrations::Registrations(ViewerShell& shell, ExceptionFrames& frames,
                             KnowsExtension knowsExtension)
    : m_shell(shell), m_frames(frames), m_knowsExtension(std::move(knowsExtension)) {}

// ---- Callbacks ----------------------------------------------------------------------------

FalbrixCallback Registrations::noteCallback(FalbrixExtensionId id, FalbrixProc procedure) {
    // A null procedure is handed back without being noted. Noting the same procedure again
    // replaces its owner, so the latest extension counts.
    if (procedure) {
        m_callbacks[procedure] = id;
    }
    return procedure;
}

FalbrixExtensionId Registrations::ownerOf(FalbrixProc procedure, FalbrixExtensionId caller) const {
    // A procedure that was never noted is put down to whoever is calling, so a plug-in may also
    // register a plain function.
    const auto found = m_callbacks.find(procedure);
    return found != m_callbacks.end() ? found->second : caller;
}

// ---- Notifications ------------------------------------------------------------------------

bool Registrations::addNotification(int32_t number, FalbrixExtensionId id,
                                    FalbrixCallback procedure, void* clientData) {
    if (number != FALBRIX_NOTIFY_VIEWER_STARTED && number != FALBRIX_NOTIFY_DOCUMENT_CLOSING) {
        m_frames.fail(kFalbrixErrorBadArgument, "RegisterNotification", "unknown notification");
        return false;
    }
    if (!m_knowsExtension(id) || !procedure) {
        m_frames.fail(kFalbrixErrorBadHandle, "RegisterNotification",
                      "unknown extension or no procedure");
        return false;
    }
    // Registering the same four values again succeeds without adding an entry, so the procedure is
    // not called twice for one event. A different clientData makes a separate entry.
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

void Registrations::removeNotification(int32_t number, FalbrixExtensionId id,
                                       FalbrixCallback procedure, void* clientData) {
    // All four values have to match those given at registration; a procedure registered with two
    // clientData values keeps the other entry. Finding no match is not an error.
    m_notifications.erase(std::remove_if(m_notifications.begin(), m_notifications.end(),
                                         [&](const Notification& n) {
                                             return n.number == number && n.extension == id &&
                                                    n.procedure == procedure &&
                                                    n.clientData == clientData;
                                         }),
                          m_notifications.end());
}

std::vector<Registrations::Notification> Registrations::notifications(int32_t number) const {
    std::vector<Notification> registered;
    std::copy_if(m_notifications.begin(), m_notifications.end(), std::back_inserter(registered),
                 [number](const Notification& n) { return n.number == number; });
    return registered;
}

// ---- Page-drawn procedures ----------------------------------------------------------------

void Registrations::addPageDrawnProc(FalbrixCallback procedure, void* clientData,
                                     FalbrixExtensionId caller) {
    if (!procedure) {
        m_frames.fail(kFalbrixErrorBadArgument, "RegisterPageDrawnProc", "no procedure");
        return;
    }
    auto drawn = reinterpret_cast<FalbrixPageDrawnProc>(procedure);
    // The procedure alone identifies an entry here, unlike a notification. A second registration
    // with other clientData changes nothing: the first clientData and owner stay. The owner is
    // settled now, so later changes to m_callbacks do not affect it.
    if (!hasPageDrawnProc(drawn)) {
        m_pageDrawnProcs.push_back({drawn, clientData, ownerOf(procedure, caller)});
    }
}

void Registrations::removePageDrawnProc(FalbrixCallback procedure) {
    auto drawn = reinterpret_cast<FalbrixPageDrawnProc>(procedure);
    m_pageDrawnProcs.erase(
        std::remove_if(m_pageDrawnProcs.begin(), m_pageDrawnProcs.end(),
                       [drawn](const PageDrawn& p) { return p.procedure == drawn; }),
        m_pageDrawnProcs.end());
}

bool Registrations::hasPageDrawnProc(FalbrixPageDrawnProc procedure) const {
    // The host asks this before each page-drawn call, because it walks a copy that may still list
    // a procedure removed in the meantime.
    return std::any_of(m_pageDrawnProcs.begin(), m_pageDrawnProcs.end(),
                       [procedure](const PageDrawn& p) { return p.procedure == procedure; });
}

// ---- Modeless windows ---------------------------------------------------------------------

bool Registrations::addModelessWindow(FalbrixWindow window) {
    // Compared by address first: an unknown handle is never dereferenced.
    const QWidgetList live = QApplication::topLevelWidgets();
    // A window handle is the address of its widget. Searching Qt's own list of top-level widgets
    // gives a real QWidget pointer to keep, and turns down child widgets as well as windows
    // already destroyed.
    const auto found = std::find_if(live.begin(), live.end(), [window](QWidget* widget) {
        return reinterpret_cast<FalbrixWindow>(widget) == window;
    });
    if (!window || found == live.end()) {
        m_frames.fail(kFalbrixErrorBadHandle, "RegisterModelessWindow", "no such top-level window");
        return false;
    }
    // Taking out an earlier entry first keeps each window listed once and moves a window
    // registered again to the end. The shell is told of a change twice here, once by the removal
    // and once below.
    removeModelessWindow(window);
    m_modelessWindows.emplace_back(*found);
    m_shell.modelessWindowsChanged();
    return true;
}

void Registrations::removeModelessWindow(FalbrixWindow window) {
    // A QPointer turns null when its widget is destroyed, so this pass also clears out windows
    // that went away without being unregistered.
    m_modelessWindows.erase(std::remove_if(m_modelessWindows.begin(), m_modelessWindows.end(),
                                           [window](const QPointer<QWidget>& widget) {
                                               return !widget || reinterpret_cast<FalbrixWindow>(
                                                                     widget.data()) == window;
                                           }),
                            m_modelessWindows.end());
    // Announced even when nothing matched, so the shell must cope with a notice that brings no
    // difference.
    m_shell.modelessWindowsChanged();
}

std::vector<QWidget*> Registrations::modelessWindows() const {
    std::vector<QWidget*> live;
    for (const QPointer<QWidget>& widget : m_modelessWindows) {
        // Entries of destroyed windows can linger until the next removal, hence the check. The
        // returned pointers are plain ones and do not follow a later deletion, so use them at
        // once.
        if (widget) {
            live.push_back(widget);
        }
    }
    return live;
}

void Registrations::withdraw(FalbrixExtensionId id) {
    m_notifications.erase(std::remove_if(m_notifications.begin(), m_notifications.end(),
                                         [id](const Notification& n) { return n.extension == id; }),
                          m_notifications.end());
    // Matched by the owner settled at registration, which can differ from the extension that made
    // the registering call. Modeless windows carry no owner and are left alone.
    m_pageDrawnProcs.erase(std::remove_if(m_pageDrawnProcs.begin(), m_pageDrawnProcs.end(),
                                          [id](const PageDrawn& p) { return p.owner == id; }),
                           m_pageDrawnProcs.end());
    for (auto callback = m_callbacks.begin(); callback != m_callbacks.end();) {
        // Erasing from a map invalidates the erased iterator, so the loop goes on from the one
        // erase() returns and steps forward itself only when the entry stays.
        callback = callback->second == id ? m_callbacks.erase(callback) : std::next(callback);
    }
}

} // namespace falbrix::host
