// The falbrix module's one exported symbol; everything behind it is falbrix_plugin_core and,
// with the GUI, the navigator's windows.
#include "plugin/viewer/plugin_entry.h"
#include "sdk/falbrix_viewer_sdk.h"

#ifdef FALBRIX_NAVIGATOR_WINDOWS
#include "plugin/navigator/ui/collection_maker_window.h"
#include "plugin/navigator/ui/navigator_window.h"
#endif

extern "C" FALBRIX_PLUGIN_EXPORT FalbrixBool PlugInMain(FalbrixVersion viewerVersion,
                                                        FalbrixVersion* handshakeVersion,
                                                        FalbrixSetupProc* setupProc,
                                                        void* platformData) {
#ifdef FALBRIX_NAVIGATOR_WINDOWS
    falbrix::installNavigatorWindow();
    falbrix::installCollectionMakerWindow();
#endif
    return falbrix::PlugInMain(viewerVersion, handshakeVersion, setupProc, platformData);
}
