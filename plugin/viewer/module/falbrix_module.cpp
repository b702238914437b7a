// The falbrix module's one exported symbol; everything behind it is falbrix_plugin_core.
#include "falbrix_viewer_sdk.h"
#include "plugin_entry.h"

extern "C" FALBRIX_PLUGIN_EXPORT FalbrixBool PlugInMain(FalbrixVersion viewerVersion,
                                                        FalbrixVersion* handshakeVersion,
                                                        FalbrixSetupProc* setupProc,
                                                        void* platformData) {
    return falbrix::PlugInMain(viewerVersion, handshakeVersion, setupProc, platformData);
}
