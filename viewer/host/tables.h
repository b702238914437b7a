// The viewer's function tables, each filled once with the procedures of its slots.
#pragma once

#include "sdk/falbrix_viewer_sdk.h"

namespace falbrix::host {

FalbrixTable coreTable();
FalbrixTable acroSupportTable();
FalbrixTable cosTable();
FalbrixTable acroViewTable();
FalbrixTable pdModelTable();
FalbrixTable winTable();

} // namespace falbrix::host
