// A module whose hand-shake procedure answers false: the viewer must unload it and say why.
#include "sdk/falbrix_viewer_sdk.h"

namespace {

FalbrixBool refuseHandshake(FalbrixVersion, FalbrixHandshakeRecord*) {
    return 0;
}

FalbrixBool setup(FalbrixVersion, FalbrixSetupRecord* record) {
    record->handshake = reinterpret_cast<FalbrixCallback>(refuseHandshake);
    return 1;
}

} // namespace

extern "C" FALBRIX_PLUGIN_EXPORT FalbrixBool PlugInMain(FalbrixVersion, FalbrixVersion* version,
                                                        FalbrixSetupProc* setupProc, void*) {
    *version = FALBRIX_HANDSHAKE_VERSION;
    *setupProc = setup;
    return 1;
}
