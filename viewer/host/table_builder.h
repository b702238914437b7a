// A table's slots, filled once with FALBRIX_OFFER (sdk/falbrix_viewer_sdk.h).
#pragma once

#include "sdk/falbrix_viewer_sdk.h"

#include <array>
#include <cstddef>

namespace falbrix::host {

template <size_t SlotCount> using TableSlots = std::array<FalbrixProc, SlotCount>;

} // namespace falbrix::host
