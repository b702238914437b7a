/* Compiles the viewer interface as C11 so that its layout checks hold for C plug-ins. */
#include "sdk/falbrix_viewer_sdk.h"
