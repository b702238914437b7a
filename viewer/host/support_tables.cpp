// The small tables: "AcroSupport" (file systems), "Cos" (empty) and "Win" (modeless windows).
#include "viewer/host/plugin_host.h"
#include "viewer/host/table_builder.h"
#include "viewer/host/tables.h"

namespace falbrix::host {

namespace {

// Looked up on each call rather than kept, so the table procedures may run only while a PluginHost
// exists.
PluginHost& host() {
    return PluginHost::instance();
}

FalbrixFileSystem FileSystemFromName(FalbrixAtom name) {
    // An atom that was never handed out, 0 included, has no text and gives a null file system.
    const std::string* text = host().atomText(name);
    return text ? host().handles().fileSystem(*text) : nullptr;
}

void RegisterModelessWindow(FalbrixWindow window) {
    // The result is dropped because the slot returns nothing; a plug-in learns of a bad handle
    // through the exception frames.
    host().registrations().addModelessWindow(window);
}

void UnregisterModelessWindow(FalbrixWindow window) {
    host().registrations().removeModelessWindow(window);
}

FalbrixWindow GetViewerWindow() {
    return reinterpret_cast<FalbrixWindow>(host().shell().viewerWindow());
}

} // namespace

FalbrixTable acroSupportTable() {
    // Filled on the first call and kept until the program ends, so plug-ins may hold on to the
    // pointer. The braces set every slot to null first, and slots not offered stay that way.
    static const TableSlots<kFalbrixAcroSupportSlotCount> offeredSlots = [] {
        TableSlots<kFalbrixAcroSupportSlotCount> filled{};
        FALBRIX_OFFER(filled, FileSystemFromName);
        return filled;
    }();
    return offeredSlots.data();
}

FalbrixTable cosTable() {
    static const TableSlots<kFalbrixCosSlotCount> offeredSlots{};
    return offeredSlots.data();
}

FalbrixTable winTable() {
    static const TableSlots<kFalbrixWinSlotCount> offeredSlots = [] {
        TableSlots<kFalbrixWinSlotCount> filled{};
        FALBRIX_OFFER(filled, RegisterModelessWindow);
        FALBRIX_OFFER(filled, UnregisterModelessWindow);
        FALBRIX_OFFER(filled, GetViewerWindow);
        return filled;
    }();
    return offeredSlots.data();
}

} // namespace falbrix::host
