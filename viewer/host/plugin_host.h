// The viewer's side of the plug-in interface: the loaded modules, the handles plug-ins hold,
// their menus and registrations, and every call into a plug-in. The table procedures reach the
// one host through instance().
#pragma once

#include "sdk/falbrix_viewer_sdk.h"
#include "viewer/host/exception_frames.h"
#include "viewer/host/handle_counter.h"
#include "viewer/host/handle_registry.h"
#include "viewer/host/menu_registry.h"
#include "viewer/host/registrations.h"
#include "viewer/host/viewer_shell.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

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
    explicit PluginHost(ViewerShell& shell);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;
    static PluginHost& instance();

    // ---- Modules (module_loading.cpp)
    // Runs PlugInMain, the setup and the hand-shake; a refused module is unloaded again.
    const Extension& loadModule(const QString& path);
    // Register, then initialise, every module through its hand-shake.
    void startModules();
    void notifyViewerStarted();
    // Unload procedures, newest module first; the libraries stay mapped until the process ends.
    void unloadModules();
    const std::vector<Extension>& extensions() const { return m_extensions; }
    bool knowsExtension(FalbrixExtensionId id) const;

    // ---- Documents (also used by the viewer's own menus)
    FalbrixDocument openDocument(const QString& path);
    // Notification 8, then the document goes. False when it is not open or closing already.
    bool closeDocument(FalbrixDocument document);
    bool closeWindow(ShellDocument* shown);
    void closeAllDocuments();
    // The document of the viewer's current window, unless it is closing.
    HandleRegistry::Document* activeDocument();
    // The live windows plug-ins registered as modeless, for the viewer's window menu.
    std::vector<QWidget*> modelessWindows() const { return m_registrations.modelessWindows(); }

    // ---- For the table procedures
    ExceptionFrames& frames() { return m_frames; }
    ViewerShell& shell() { return m_shell; }
    HandleRegistry& handles() { return m_handles; }
    MenuRegistry& menus() { return m_menus; }
    Registrations& registrations() { return m_registrations; }
    // The extension whose call into the viewer runs now, or 0.
    FalbrixExtensionId callingExtension() const { return m_callingExtension; }
    FalbrixAtom atom(const char* text);
    const std::string* atomText(FalbrixAtom atom) const;
    FalbrixTable table(FalbrixAtom name, FalbrixVersion version) const;

private:
    // Runs a call into the plug-in: an exception it lets escape is reported, and the frames it
    // left pushed are dropped.
    void callInto(FalbrixExtensionId id, const char* what, const std::function<void()>& call);
    bool runHandshake(Extension& extension);
    void refuse(Extension& extension, const QString& reason);
    void withdrawRegistrations(FalbrixExtensionId id);
    void pageDrawn(ShellDocument* shown);

    ViewerShell& m_shell;
    ExceptionFrames m_frames;
    HandleCounter m_handleCounter;
    HandleRegistry m_handles;
    MenuRegistry m_menus;
    Registrations m_registrations;
    FalbrixExtensionId m_callingExtension = 0;
    std::vector<Extension> m_extensions;
    std::vector<std::string> m_atoms; // atom n is m_atoms[n - 1]
};

} // namespace falbrix::host
