// The core table: exception frames, atoms, callbacks and the other tables.
#include "viewer/host/plugin_host.h"
#include "viewer/host/table_builder.h"
#include "viewer/host/tables.h"

namespace falbrix::host {

namespace {

PluginHost& host() {
    return PluginHost::instance();
}

void PushExceptionFrame(FalbrixExceptionFrame* frame, FalbrixRestoreProc restore) {
    host().frames().push(frame, restore);
}

void PopExceptionFrame() {
    host().frames().pop();
}

FalbrixAtom AtomFromString(const char* text) {
    return host().atom(text);
}

// The id is checked before anything is noted, so a callback is only ever recorded against an
// extension the host knows. For any other id the failure goes to the frames first, and the plug-in
// sees nullptr only if that call returns.
FalbrixCallback CreateCallback(FalbrixExtensionId extension, FalbrixProc procedure) {
    if (!host().knowsExtension(extension)) {
        host().frames().fail(kFalbrixErrorBadHandle, "CreateCallback", "unknown extension");
        return nullptr;
    }
    return host().registrations().noteCallback(extension, procedure);
}

FalbrixTable GetTable(FalbrixAtom name, FalbrixVersion version) {
    return host().table(name, version);
}

} // namespace

FalbrixTable coreTable() {
    // Filled once, on the first call, and then kept for the life of the process, so the pointer
    // handed to one module stays valid and is the same for the next. Slots without an offer keep
    // the value that the empty braces give them.
    static const TableSlots<kFalbrixCoreSlotCount> offeredSlots = [] {
        TableSlots<kFalbrixCoreSlotCount> filled{};
        FALBRIX_OFFER(filled, PushExceptionFrame);
        FALBRIX_OFFER(filled, PopExceptionFrame);
        FALBRIX_OFFER(filled, AtomFromString);
        FALBRIX_OFFER(filled, CreateCallback);
        FALBRIX_OFFER(filled, GetTable);
        return filled;
    }();
    return offeredSlots.data();
}

} // namespace falbrix::host
