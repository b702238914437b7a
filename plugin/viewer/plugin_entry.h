// The plug-in's procedures the viewer calls: entry, setup, hand-shake, life cycle, the two
// notifications, the start item and the page-drawn procedure. All work on Plugin::live().
#pragma once

#include "sdk/falbrix_viewer_sdk.h"

namespace falbrix {

inline constexpr const char* kExtensionName = "Quorix_Falbrix";

// The module's exported PlugInMain forwards here.
FalbrixBool PlugInMain(FalbrixVersion viewerVersion, FalbrixVersion* handshakeVersion,
                       FalbrixSetupProc* setupProc, void* platformData);
FalbrixBool SetupHost(FalbrixVersion version, FalbrixSetupRecord* setupRecord);
FalbrixBool Handshake(FalbrixVersion version, FalbrixHandshakeRecord* handshakeRecord);
FalbrixBool RegisterWithViewer();
FalbrixBool InitPlugin();
FalbrixBool UnloadPlugin();

// Notification 0.
void OnViewerStarted(void* clientData);
// Notification 8.
void OnDocumentClosing(FalbrixDocument document, void* clientData);
// The start item's execute procedure.
void StartNavigator(void* clientData);
// The new collection item's execute procedure: the window that makes a collection from a folder.
void NewCollection(void* clientData);
int32_t OnPageDrawn(FalbrixPageView pageView, void* clientData);

// The close sequence around the navigator window's own part: the marking stops and is
// withdrawn from the viewer, the window closes, the navigator counts as closed.
void endNavigator();

} // namespace falbrix
