// The plug-in host's modules: loading each through PlugInMain, its setup and its hand-shake,
// starting them, and their unloading at exit.
#include "viewer/host/plugin_host.h"

#include "viewer/host/tables.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace falbrix::host {

namespace {

// Pads to eight digits after the prefix, so 131072 reads 0x00020000.
QString hex(FalbrixVersion version) {
    return QStringLiteral("0x%1").arg(version, 8, 16, QLatin1Char('0'));
}

} // namespace

const Extension& PluginHost::loadModule(const QString& path) {
    Extension& added = m_extensions.emplace_back();
    // The id is the position plus one: the first module gets 1, and 0 stays free to mean no
    // extension. Refused modules keep their entry, so the ids of later ones still match their
    // positions.
    added.id = static_cast<FalbrixExtensionId>(m_extensions.size());
    added.path = path;
    added.loaded = runHandshake(added);
    return added;
}

bool PluginHost::runHandshake(Extension& module) {
    // RTLD_NOW resolves the module's symbols here, so a missing function is a load failure and not
    // a crash in a later call. RTLD_LOCAL keeps its symbols from satisfying those of libraries
    // loaded afterwards.
    module.library = dlopen(module.path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module.library) {
        // Only the reason is set, without refuse(): there is no library to close, and no code of
        // the module has run that could have registered something.
        module.refusal = QCoreApplication::translate("PluginHost", "cannot be loaded: %1")
                             .arg(QString::fromLocal8Bit(dlerror()));
        return false;
    }
    auto entry =
        reinterpret_cast<FalbrixPlugInMainProc>(dlsym(module.library, FALBRIX_PLUGIN_ENTRY_NAME));
    if (!entry) {
        refuse(module, QCoreApplication::translate("PluginHost", "exports no PlugInMain"));
        return false;
    }
    QString failure;
    bool finished = false;
    // The steps inside only note their failure and return. Refusing the module closes its library,
    // so that has to wait until control has left the module's code.
    callInto(module.id, "hand-shake", [&] {
        FalbrixVersion version = 0;
        FalbrixSetupProc setup = nullptr;
        if (!entry(FALBRIX_HANDSHAKE_VERSION, &version, &setup, nullptr)) {
            failure = QCoreApplication::translate("PluginHost", "PlugInMain answered false");
            return;
        }
        if (version != FALBRIX_HANDSHAKE_VERSION) {
            failure = QCoreApplication::translate(
                          "PluginHost", "speaks hand-shake version %1, the viewer speaks %2")
                          .arg(hex(version), hex(FALBRIX_HANDSHAKE_VERSION));
            return;
        }
        if (!setup) {
            failure =
                QCoreApplication::translate("PluginHost", "PlugInMain gave no setup procedure");
            return;
        }
        // Carries the module's id and the core table in, and brings the hand-shake procedure back
        // out. It starts as nullptr so that a setup procedure that leaves it alone is noticed.
        FalbrixSetupRecord setupRecord{FALBRIX_HANDSHAKE_VERSION, module.id, coreTable(), nullptr};
        if (!setup(FALBRIX_HANDSHAKE_VERSION, &setupRecord)) {
            failure = QCoreApplication::translate("PluginHost", "setup procedure answered false");
            return;
        }
        auto handshake = reinterpret_cast<FalbrixHandshakeProc>(setupRecord.handshake);
        if (!handshake) {
            failure = QCoreApplication::translate("PluginHost",
                                                  "setup procedure gave no hand-shake procedure");
            return;
        }
        // Zeroed, so life-cycle procedures the module does not fill in stay null and are skipped
        // later.
        FalbrixHandshakeRecord record{};
        record.size = sizeof(record);
        if (!handshake(FALBRIX_HANDSHAKE_VERSION, &record)) {
            failure =
                QCoreApplication::translate("PluginHost", "hand-shake procedure answered false");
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
    // Neither finished nor a noted failure means that the call was left before the steps came to
    // an end.
    if (!finished && failure.isEmpty()) {
        failure = QCoreApplication::translate("PluginHost", "hand-shake ended by an exception");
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
    // Registrations go before the library is closed, because they hold pointers to procedures
    // inside it. Clearing the library pointer afterwards makes knowsExtension() deny the id.
    withdrawRegistrations(module.id);
    if (module.library) {
        dlclose(module.library);
        module.library = nullptr;
    }
}

void PluginHost::startModules() {
    // Runs one life-cycle step over all modules before the next step begins, so every register
    // procedure has had its turn when the first initialise procedure is called. A module refused
    // in the first step has loaded cleared and is passed over in the second.
    const auto runStep = [this](const char* step, FalbrixLifeCycleProc Extension::*proc,
                                const QString& refusal) {
        for (Extension& module : m_extensions) {
            if (!module.loaded || !(module.*proc)) {
                continue;
            }
            // Stays false when the procedure is left early, so that counts as a refusal just like
            // an answer of false.
            bool answered = false;
            callInto(module.id, step, [&] { answered = (module.*proc)() != 0; });
            if (!answered) {
                refuse(module, refusal);
            }
        }
    };
    runStep("register procedure", &Extension::registerProc,
            QCoreApplication::translate("PluginHost", "register procedure answered false"));
    runStep("initialise procedure", &Extension::initProc,
            QCoreApplication::translate("PluginHost", "initialise procedure answered false"));
    // Set only after both steps, so unloadModules() does not call the unload procedure of a module
    // that was refused.
    for (Extension& module : m_extensions) {
        module.started = module.loaded;
    }
}

void PluginHost::notifyViewerStarted() {
    for (const Registrations::Notification& notification :
         m_registrations.notifications(FALBRIX_NOTIFY_VIEWER_STARTED)) {
        auto procedure = reinterpret_cast<FalbrixViewerStartedProc>(notification.procedure);
        callInto(notification.extension, "viewer-started notification",
                 [&] { procedure(notification.clientData); });
    }
}

void PluginHost::unloadModules() {
    // Backwards through the load order: modules 1, 2 and 3 are unloaded as 3, 2, 1.
    for (auto module = m_extensions.rbegin(); module != m_extensions.rend(); ++module) {
        if (!module->started) {
            continue;
        }
        if (module->unloadProc) {
            callInto(module->id, "unload procedure", [&] { module->unloadProc(); });
        }
        // Comes after the unload procedure, which can thus still use what its module registered,
        // and is done for modules without such a procedure too. Clearing started makes a second
        // call do nothing.
        withdrawRegistrations(module->id);
        module->started = false;
        // The library stays mapped: widgets and statics of the module may outlive this call.
    }
}

bool PluginHost::knowsExtension(FalbrixExtensionId id) const {
    // Tests the library and not loaded, because loaded is still false during the hand-shake, when
    // the module may already create callbacks. Zero is ruled out first, as id - 1 would otherwise
    // leave the range.
    return id != 0 && id <= m_extensions.size() && m_extensions[id - 1].library;
}

void PluginHost::withdrawRegistrations(FalbrixExtensionId id) {
    m_registrations.withdraw(id);
    m_menus.withdraw(id);
}

} // namespace falbrix::host
