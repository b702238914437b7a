// A module that speaks an older hand-shake version: the viewer must refuse it and say why.
#include "sdk/falbrix_viewer_sdk.h"

namespace {

FalbrixBool setup(FalbrixVersion, FalbrixSetupRecord*) {
    return 1;
}

} // namespace

extern "C" FALBRIX_PLUGIN_EXPORT FalbrixBool PlugInMain(FalbrixVersion, FalbrixVersion* version,
                                                        FalbrixSetupProc* setupProc, void*) {
    *version = 0x10000;
    *setupProc = setup;
    return 1;
}
