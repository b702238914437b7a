// What plug-ins registered with the viewer: notifications 0 and 8, page-drawn procedures,
// modeless windows, and the extension each callback belongs to.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"
#include "viewer/host/exception_frames.h"

#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace falbrix::host {

class ViewerShell;

class Registrations {
public:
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
    using KnowsExtension = std::function<bool(FalbrixExtensionId id)>;

    Registrations(ViewerShell& shell, ExceptionFrames& frames, KnowsExtension knowsExtension);

    // ---- Callbacks
    // Notes the extension a callback made with CreateCallback belongs to; returns the callback.
    FalbrixCallback noteCallback(FalbrixExtensionId id, FalbrixProc procedure);
    // The extension of a callback made with CreateCallback, else the caller's.
    FalbrixExtensionId ownerOf(FalbrixProc procedure, FalbrixExtensionId caller) const;

    // ---- Notifications
    bool addNotification(int32_t number, FalbrixExtensionId id, FalbrixCallback procedure,
                         void* clientData);
    void removeNotification(int32_t number, FalbrixExtensionId id, FalbrixCallback procedure,
                            void* clientData);
    // A copy, in order of registration: a notified procedure may change the registrations.
    std::vector<Notification> notifications(int32_t number) const;

    // ---- Page-drawn procedures, each registered once
    void addPageDrawnProc(FalbrixCallback procedure, void* clientData, FalbrixExtensionId caller);
    void removePageDrawnProc(FalbrixCallback procedure);
    // A copy, as notifications() is.
    std::vector<PageDrawn> pageDrawnProcs() const { return m_pageDrawnProcs; }
    bool hasPageDrawnProc(FalbrixPageDrawnProc procedure) const;

    // ---- Modeless windows
    bool addModelessWindow(FalbrixWindow window);
    void removeModelessWindow(FalbrixWindow window);
    std::vector<QWidget*> modelessWindows() const;

    // Drops the notifications, page-drawn procedures and callbacks of an extension that leaves.
    void withdraw(FalbrixExtensionId id);

private:
    ViewerShell& m_shell;
    ExceptionFrames& m_frames;
    KnowsExtension m_knowsExtension;
    std::map<FalbrixProc, FalbrixExtensionId> m_callbacks;
    std::vector<Notification> m_notifications;
    std::vector<PageDrawn> m_pageDrawnProcs;
    std::vector<QPointer<QWidget>> m_modelessWindows;
};

} // namespace falbrix::host
